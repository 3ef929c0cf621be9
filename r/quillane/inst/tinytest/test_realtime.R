# Rolling sigma bands and the regression channel: the whole-series bands' bits where the window
# is the whole series, plain R references on each window, the NA rules and the classes kept.
source("helpers.R")
gdp <- gdp_sample()
trend <- hp_trend(gdp, 1600)
n <- length(gdp)

# A window of the whole series around a centre: its last row is the whole-series sigma bands,
# to the bit (the same divisor n + 1 and the same ascending sum).
whole <- bands_rolling(gdp, n, trend)
expect_identical(bits(whole[n, -(1:2)]), bits(sigma_bands(gdp, trend)[n, ]))
# before the first full window the line keeps the centre, everything else is NA
expect_identical(whole[-n, "line"], as.vector(trend)[-n])
expect_true(all(is.na(whole[-n, -1])))

# Each band is line + factor * sigma, rounded as R rounds it.
b <- bands_rolling(gdp, 40, trend, c(1, 2.5))
expect_identical(colnames(b), c("line", "sigma", "upper_1.0", "lower_1.0", "upper_2.5", "lower_2.5"))
drawn <- 40:n
expect_identical(bits(b[drawn, "line"]), bits(as.vector(trend)[drawn]))
expect_identical(bits(b[drawn, "upper_2.5"]), bits(b[drawn, "line"] + 2.5 * b[drawn, "sigma"]))
expect_identical(bits(b[drawn, "lower_1.0"]), bits(b[drawn, "line"] - 1 * b[drawn, "sigma"]))
expect_true(all(is.na(b[1:39, -1])))
expect_identical(tsp(b), tsp(gdp))

# Against a plain two-pass sigma on each window, with and without a centre. R's sum adds in
# long double, so the two differ by rounding alone: 1e-14 of sigma.
for (window in c(1, 7, 40)) {
  for (centred in c(TRUE, FALSE)) {
    got <- if (centred) bands_rolling(gdp, window, trend, 2) else bands_rolling(gdp, window, factors = 2)
    line <- if (centred) as.vector(trend) else rep(NA_real_, n)
    sigma <- rep(NA_real_, n)
    for (i in window:n) {
      inside <- (i - window + 1):i
      line[i] <- if (centred) trend[i] else mean(gdp[inside])
      d <- gdp[inside] - (if (centred) trend[inside] else line[i])
      sigma[i] <- sqrt(sum(d * d) / (window + 1))
    }
    info <- paste("window", window, if (centred) "centred" else "window mean")
    expect_equal(as.vector(got[, "line"]), line, tolerance = 1e-14, info = info)
    expect_equal(as.vector(got[, "sigma"]), sigma, tolerance = 1e-14, info = info)
  }
}
# A window of equal values: the mean is that value and sigma exactly 0.
flat <- bands_rolling(rep(3.25, 10), 4, factors = 1)
expect_identical(flat[4:10, "line"], rep(3.25, 7))
expect_identical(flat[4:10, "sigma"], rep(0, 7))

# A missing value spoils exactly the windows that hold it.
x <- as.vector(gdp)[1:60]
x[30] <- NA
gapped <- bands_rolling(x, 10, factors = 1)
expect_true(all(is.na(gapped[30:39, ])))
expect_false(anyNA(gapped[c(10:29, 40:60), ]))
expect_identical(gapped[40:60, ], bands_rolling(x[31:60], 10, factors = 1)[10:30, ])

# The channel: each window's least-squares polynomial (lm on the window, QR in a different
# order) at the window's last point, its slope there and the residual sigma with divisor
# window + 1; the library holds line to 1e-11 of the window's spread, so 1e-9 here.
set.seed(3)
walk <- cumsum(rnorm(300))
for (case in list(c(30, 1), c(25, 3), c(9, 8), c(5, 0))) {
  window <- case[1]; degree <- case[2]
  got <- regression_channel(walk, window, degree, 2)
  info <- paste("window", window, "degree", degree)
  expect_identical(colnames(got), c("line", "slope", "sigma", "upper_2", "lower_2"), info = info)
  expect_true(all(is.na(got[seq_len(window - 1), ])), info = info)
  for (i in c(window, 150, 300)) {
    y <- walk[(i - window + 1):i]
    t <- seq_len(window) - window
    fit <- if (degree == 0) lm(y ~ 1) else lm(y ~ poly(t, degree, raw = TRUE))
    spread <- diff(range(y))
    at_end <- predict(fit, data.frame(t = c(0, -1e-4, 1e-4)))
    expect_true(abs(got[i, "line"] - at_end[1]) <= 1e-9 * spread, info = info)
    expect_true(abs(got[i, "sigma"] - sqrt(sum(residuals(fit)^2) / (window + 1))) <=
                1e-9 * spread, info = info)
    # the slope per index step against a central difference of the fitted polynomial (its
    # truncation error is of order 1e-8 times the third derivative)
    expect_true(abs(got[i, "slope"] - (at_end[3] - at_end[2]) / 2e-4) <= 1e-6 * spread,
                info = info)
  }
}
# An exact polynomial of the window's degree: line, slope on it and sigma at rounding level.
k <- 0:49
cubic <- 0.002 * k^3 - 0.1 * k^2 + k + 4
exact <- regression_channel(cubic, 12, 3, numeric(0))
expect_identical(colnames(exact), c("line", "slope", "sigma"))
expect_equal(as.vector(exact[12:50, "line"]), cubic[12:50], tolerance = 1e-12)
expect_equal(as.vector(exact[12:50, "slope"]), (0.006 * k^2 - 0.2 * k + 1)[12:50], tolerance = 1e-9)
expect_true(max(exact[12:50, "sigma"]) < 1e-11)

# zoo and xts keep their index.
if (requireNamespace("zoo", quietly = TRUE)) {
  z <- zoo::zoo(walk[1:40], as.Date("2020-01-01") + 0:39)
  expect_identical(zoo::index(regression_channel(z, 10)), zoo::index(z))
  expect_identical(zoo::index(bands_rolling(z, 10)), zoo::index(z))
}
if (requireNamespace("xts", quietly = TRUE)) {
  xt <- xts::xts(walk[1:40], as.Date("2020-01-01") + 0:39)
  r <- bands_rolling(xt, 10, xt)
  expect_true(inherits(r, "xts"))
  expect_identical(zoo::index(r), zoo::index(xt))
}

# Arguments refused with a message.
expect_error(bands_rolling(walk, 0), "window must be")
expect_error(bands_rolling(walk, 301), "window must be")
expect_error(bands_rolling(walk, 10, walk[-1]), "as long as x")
expect_error(bands_rolling(cbind(walk, walk), 10), "one series")
expect_error(bands_rolling(walk, 10, factors = c(1, -1)), "above 0")
expect_error(regression_channel(walk, 3, 3), "window must be a whole number from 4")
expect_error(regression_channel(walk, 30, 9), "degree")
expect_error(regression_channel(walk, 30, 1, 1:4), "zero to three")
