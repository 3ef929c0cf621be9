# Series of every kind come back as they went in: class, index, tsp, names, column names.
source("helpers.R")
gdp <- gdp_sample()
f <- hp_filter(gdp)
expect_true(inherits(f, "mFilter"))
expect_identical(tsp(f$trend), tsp(gdp))
expect_identical(tsp(f$cycle), tsp(gdp))
expect_identical(fitted(f), f$trend)
expect_identical(residuals(f), f$cycle)
expect_identical(as.vector(f$cycle + f$trend), as.vector(gdp))
expect_identical(f$lambda, 1600)
out <- utils::capture.output(print(f), summary(f))
expect_true(any(grepl("Hodrick-Prescott Filter", out)))
expect_true(any(grepl("1959 Q1|1959", out)))
grDevices::pdf(NULL); plot(f); grDevices::dev.off()

# The Ravn-Uhlig rule, 1600 (f / 4)^4, for each frequency a ts says.
for (case in list(c(1, 6.25), c(2, 100), c(4, 1600), c(12, 129600), c(52, 1600 * 13^4))) {
  x <- ts(cumsum(1:60 %% 7), frequency = case[1])
  expect_identical(hp_filter(x)$lambda, case[2], info = paste("frequency", case[1]))
}

# A plain vector keeps its names; a matrix its dimnames, each column filtered on its own.
named <- setNames(as.vector(gdp), paste0("q", seq_along(gdp)))
expect_identical(names(hp_trend(named, 1600)), names(named))
panel <- cbind(gdp = as.vector(gdp), half = as.vector(gdp) / 2, line = seq_along(gdp))
trends <- hp_trend(panel, 1600)
expect_identical(dimnames(trends), dimnames(panel))
expect_identical(trends[, "gdp"], as.vector(hp_trend(gdp, 1600)))
expect_identical(trends[, "half"], as.vector(hp_trend(as.vector(gdp) / 2, 1600)))
# integers come back as doubles
expect_identical(storage.mode(hp_trend(1:10, 100)), "double")

# A multi-column ts: one call, the tsp and column names kept.
mts <- ts(panel, start = c(1959, 1), frequency = 4)
m <- hp_filter(mts)
expect_identical(class(m$trend), class(mts))
expect_identical(tsp(m$trend), tsp(mts))
expect_identical(colnames(m$trend), colnames(mts))
expect_identical(unclass(m$trend)[, "gdp"], as.vector(hp_trend(gdp, 1600)))
expect_silent(utils::capture.output(print(m)))

if (requireNamespace("zoo", quietly = TRUE)) {
  z <- zoo::zoo(as.vector(gdp), zoo::as.yearqtr(as.vector(time(gdp))))
  zf <- hp_filter(z)
  expect_identical(class(zf$trend), class(z))
  expect_identical(zoo::index(zf$trend), zoo::index(z))
  expect_identical(zoo::coredata(zf$trend), as.vector(hp_trend(gdp, 1600)))
  expect_identical(zf$lambda, 1600)
  expect_silent(utils::capture.output(print(zf), summary(zf)))
}
if (requireNamespace("xts", quietly = TRUE)) {
  dates <- seq(as.Date("1959-01-01"), by = "quarter", length.out = length(gdp))
  x <- xts::xts(cbind(realgdp = as.vector(gdp)), order.by = dates)
  xf <- hp_filter(x)
  expect_identical(class(xf$trend), class(x))
  expect_identical(zoo::index(xf$trend), zoo::index(x))
  expect_identical(colnames(xf$trend), "realgdp")
  expect_identical(as.vector(zoo::coredata(xf$trend)), as.vector(hp_trend(gdp, 1600)))
  expect_identical(xf$lambda, 1600)  # quarterly periodicity of a Date index
  monthly <- xts::xts(cumsum(rnorm(48)), order.by = seq(as.Date("2000-01-01"), by = "month",
                                                        length.out = 48))
  expect_identical(hp_filter(monthly)$lambda, 129600)
  expect_identical(class(hp_trend_one_sided(x)), class(x))
  expect_identical(zoo::index(hp_trend_rolling(x, 20)), zoo::index(x))
  bands <- sigma_bands(x, xf$trend, 2)
  expect_true(inherits(bands, "xts"))
  expect_identical(zoo::index(bands), zoo::index(x))
  expect_silent(utils::capture.output(print(xf), summary(xf)))
  grDevices::pdf(NULL); plot(xf); grDevices::dev.off()
}
