# Times hp_filter against mFilter's hpfilter on one core, in this fresh R process:
#   Rscript r/bench-mfilter.R [largest n for mFilter, default 2000]
# Each row: n; the median seconds of mFilter's hpfilter (3 runs, 1 above 1000 values; "-" past
# the largest n asked for); of quillane's hp_filter (the whole R call: reading the series,
# the trend, the cycle, the result object) and of the library's trend alone through .Call
# (HPFDLLnoLambda, as hp_filter calls it for one series), each the median of 5 batches of calls lasting 50 ms or more; the ratio of mFilter's time to
# hp_filter's; and the largest trend difference relative to the largest |x|. The last row is
# a million values, quillane alone.
suppressPackageStartupMessages({library(quillane); library(mFilter)})
largest <- as.numeric(commandArgs(TRUE)[1]); if (is.na(largest)) largest <- 2000
set.seed(1)
median_seconds <- function(f, runs) {
  median(vapply(seq_len(runs), function(i) system.time(f())[["elapsed"]], 0))
}
per_call <- function(f) {
  calls <- 1
  while (system.time(for (i in seq_len(calls)) f())[["elapsed"]] < 0.05) calls <- calls * 2
  median(vapply(1:5, function(i) system.time(for (j in seq_len(calls)) f())[["elapsed"]], 0)) /
    calls
}
block <- .Call(quillane:::q_block_lambda, 1600)
row <- function(n, x, tm, difference) {
  tq <- per_call(function() hp_filter(x, 1600))
  tc <- per_call(function() .Call(quillane:::q_trend_one, block, as.double(x)))
  cat(sprintf("%8d %12s %12.3g %12.3g %10s %10s\n", n,
              if (is.na(tm)) "-" else sprintf("%.4g", tm), tq, tc,
              if (is.na(tm)) "-" else sprintf("%.3g", tm / tq),
              if (is.na(difference)) "-" else sprintf("%.2g", difference)))
}
cat(sprintf("%8s %12s %12s %12s %10s %10s\n", "n", "mFilter_s", "hp_filter_s", "call_s",
            "ratio", "rel_diff"))
for (n in c(200, 500, 1000, 2000, 5000)) {
  x <- ts(cumsum(rnorm(n)) + 100, frequency = 4)
  tm <- NA; difference <- NA
  if (n <= largest) {
    m <- NULL
    tm <- median_seconds(function() m <<- hpfilter(x, freq = 1600), if (n > 1000) 1 else 3)
    difference <- max(abs(hp_filter(x, 1600)$trend - m$trend)) / max(abs(x))
  }
  row(n, x, tm, difference)
}
row(1e6, cumsum(rnorm(1e6)), NA, NA)
