# Arguments R users get wrong, refused with a message; out of memory as an R error.
source("helpers.R")
x <- cumsum(sin(1:100))
expect_error(hp_trend(x), "give lambda")
expect_error(hp_trend(x, -1), "not below 0")
expect_error(hp_trend(x, NA_real_), "finite")
expect_error(hp_trend(x, c(1, 2)), "one finite number")
expect_error(hp_trend(x, 1600, freq = 1600), "not both")
expect_error(hp_trend(x, 1.5, type = "frequency"), "whole number")
expect_error(hp_trend(x, 1, type = "frequency"), "at least 2")
expect_error(hp_trend(x, type = "frequency"), "cut-off period")
expect_error(hp_filter(x, 1600, drift = TRUE), "drift")
expect_error(hp_trend(1, 1600), "at least 2 values")
expect_error(hp_trend(data.frame(a = x), 1600), "numeric vector, matrix, ts, zoo or xts")
expect_error(hp_trend(letters, 1600), "numeric vector")
expect_error(hp_trend(x, 1600, na.action = "drop"), "should be one of")
expect_error(hp_trend_rolling(x, 1, 1600), "window must be")
expect_error(hp_trend_rolling(x, 101, 1600), "window must be")
expect_error(hp_trend_rolling(x, lambda = 1600), "window must be")
expect_error(harmonic_model(x, -1), "harmonics")
expect_error(harmonic_model(1, 1), "at least 2 values")
expect_error(harmonic_model(cbind(x, x), 1), "one series")
expect_error(predict(harmonic_model(x, 1), -1), "n.ahead")
expect_error(sigma_bands(x, x[-1]), "as long as x")
expect_error(sigma_bands(x, x, c(1, 0)), "above 0")
expect_error(sigma_bands(x, x, 1:4), "one to three")
# A status the library returns reads as what it means for the call, then the library's own
# sentence for it (R checks arguments first, so these come through the entries directly).
block <- quillane:::smoothing(x, 1600, "lambda", NULL)$block
expect_error(.Call(quillane:::q_trend_weighted, block, c(1, 2, 3), c(1, 0, 0)),
             "hp trend: too few values present: fewer than two positive weights")
expect_error(.Call(quillane:::q_trend_weighted, block, c(1, 2, 3), c(1, -1, 1)),
             "hp trend: the library refused the call: an argument lies outside")
expect_error(.Call(quillane:::q_bands_rolling, x, NULL, 0L, 1), "rolling bands: the library refused")

# mFilter's freq name is accepted for lambda
expect_identical(hp_trend(x, freq = 100), hp_trend(x, 100))

# Out of memory: two series of ten million values take about 1 GB of R vectors and need about
# 1.9 GB of working storage for the many-series trend (24 doubles a value); under a 2 GB
# address-space limit the library returns its status, which is an R error, in a fresh R
# process (measured: the call succeeds under 3 GB).
if (.Platform$OS.type == "unix" && nzchar(Sys.which("sh"))) {
  script <- tempfile(fileext = ".R")
  writeLines(c("library(quillane)",
               "x <- matrix(seq_len(2e7) + 0, ncol = 2)",
               "r <- tryCatch(hp_trend(x, 1600), error = conditionMessage)",
               "cat(if (is.character(r)) r else 'no error', '\\n')"), script)
  rscript <- file.path(R.home("bin"), "Rscript")
  out <- suppressWarnings(system2("sh", c("-c", shQuote(paste("ulimit -v 2000000 &&",
                                                               shQuote(rscript), shQuote(script)))),
                                  stdout = TRUE, stderr = TRUE))
  # where R's own vectors do not fit under the limit (a larger start-up footprint), the
  # library is never reached and there is nothing to test
  if (!any(grepl("cannot allocate", out))) {
    expect_true(any(grepl("out of memory", out)), info = paste(out, collapse = "\n"))
  }
}
