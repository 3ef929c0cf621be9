# Agreement with mFilter's hpfilter (a dense solve with an explicit inverse, so rounded
# differently): within 1e-10 of the series' largest magnitude, where mFilter is installed.
source("helpers.R")
if (!requireNamespace("mFilter", quietly = TRUE)) exit_file("mFilter is not installed")
gdp <- gdp_sample()
scale <- max(abs(gdp))
for (lambda in c(6.25, 1600, 129600)) {
  ours <- hp_filter(gdp, lambda)
  theirs <- mFilter::hpfilter(gdp, freq = lambda)
  expect_true(max(abs(ours$trend - theirs$trend)) / scale < 1e-10, info = paste("lambda", lambda))
  expect_true(max(abs(ours$cycle - theirs$cycle)) / scale < 1e-10, info = paste("lambda", lambda))
}
# a cut-off period: both give lambda (2 sin(pi / 40))^-4
ours <- hp_filter(gdp, 40, type = "frequency")
theirs <- mFilter::hpfilter(gdp, freq = 40, type = "frequency")
expect_equal(ours$lambda, theirs$lambda, tolerance = 1e-14)
expect_true(max(abs(ours$trend - theirs$trend)) / scale < 1e-10)
# what code written for hpfilter reads is there, with the same meaning
expect_true(inherits(ours, "mFilter"))
for (field in c("cycle", "trend", "x", "lambda", "title", "xname", "call", "type", "method")) {
  expect_true(field %in% names(ours), info = field)
}
expect_identical(ours$method, theirs$method)
expect_identical(ours$title, theirs$title)
expect_identical(tsp(ours$trend), tsp(theirs$trend))
# mFilter's own print and summary take the result
expect_silent(utils::capture.output(mFilter:::print.mFilter(ours), mFilter:::summary.mFilter(ours)))
