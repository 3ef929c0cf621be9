# Times hp_filter against mFilter's hpfilter on one core, in this fresh R process:
#   Rscript r/bench-mfilter.R [largest n for mFilter, default 2000]
# Each row: n, the median seconds of mFilter's hpfilter (a few runs; one above 1000 values) and
# of quillane's hp_filter (many runs), their ratio, and the largest trend difference relative
# to the largest |x|. The last row is quillane alone at a million values.
suppressPackageStartupMessages({library(quillane); library(mFilter)})
largest <- as.numeric(commandArgs(TRUE)[1]); if (is.na(largest)) largest <- 2000
set.seed(1)
median_seconds <- function(f, runs) median(vapply(seq_len(runs), function(i) system.time(f())[["elapsed"]], 0))
per_call <- function(f, seconds = 0.5) {  # median over batches of calls lasting >= ~50 ms
  calls <- 1; while (system.time(for (i in seq_len(calls)) f())[["elapsed"]] < 0.05) calls <- calls * 2
  median(vapply(1:5, function(i) system.time(for (j in seq_len(calls)) f())[["elapsed"]], 0)) / calls
}
cat(sprintf("%8s %12s %12s %10s %10s\n", "n", "mFilter_s", "quillane_s", "ratio", "rel_diff"))
for (n in c(200, 500, 1000, 2000, 5000)) {
  if (n > largest) break
  x <- ts(cumsum(rnorm(n)) + 100, frequency = 4)
  m <- NULL
  tm <- median_seconds(function() m <<- hpfilter(x, freq = 1600), if (n > 1000) 1 else 3)
  tq <- per_call(function() hp_filter(x, 1600))
  q <- hp_filter(x, 1600)
  cat(sprintf("%8d %12.4g %12.4g %10.3g %10.2g\n", n, tm, tq, tm / tq,
              max(abs(q$trend - m$trend)) / max(abs(x))))
}
x <- cumsum(rnorm(1e6))
cat(sprintf("%8d %12s %12.4g\n", 1e6, "-", per_call(function() hp_filter(x, 1600))))
