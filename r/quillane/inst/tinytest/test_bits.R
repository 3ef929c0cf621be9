# Bit for bit the library: the worked trend cases of the C tests (their bit patterns derived
# from the order of operations without the library), through every route that must give them.
source("helpers.R")
cases <- list(
  list(6, c(1, 2, 4, 3, 5), c("3ff1555555555556", "4001555555555558", "400955555555555a",
                              "400eaaaaaaaaaaae", "4013000000000001")),
  list(10, c(3, 1, 4, 1, 5, 9, 2, 6),
       c("40005872c7f278a7", "40037916105cb121", "4007b79e65dae24a", "400c856cf7eeb786",
         "4011449f7db7ac49", "4013b5ad5eb7d70a", "4014d00cee01eded", "40162e5c1a822cbf")),
  list(2, c(1, 2, 4, 3, 5), c("3fef5d0c7fc4beb9", "40013678ab97afc2", "400d217c382b34ed",
                              "400abc910d1dc823", "40138a1b779711bf")),
  # three values in closed form: a constant and a line come back exactly, a bent series as
  # the exact solve (6/7, 16/7, 27/7 for lambda 1); two values are the series itself
  list(6, c(1, 1, 1), c("3ff0000000000000", "3ff0000000000000", "3ff0000000000000")),
  list(6, c(1, 2, 3), c("3ff0000000000000", "4000000000000000", "4008000000000000")),
  list(6, c(1, 2, 4), c("3feb6db6db6db6dc", "4002492492492492", "400edb6db6db6db7")),
  list(6, c(1, 1), c("3ff0000000000000", "3ff0000000000000")),
  list(6, c(1, 2), c("3ff0000000000000", "4000000000000000")))
for (case in cases) {
  period <- case[[1]]; x <- case[[2]]; expected <- case[[3]]
  info <- paste("period", period, "n", length(x))
  expect_identical(bits(hp_trend(x, period, type = "frequency")), expected, info = info)
  expect_identical(bits(.Call(quillane:::q_hpfdll, as.integer(period), x)), expected,
                   info = info)
  # the same series in 20 columns: the lanes of the many-series kernel
  many <- hp_trend(matrix(x, length(x), 20), period, type = "frequency")
  expect_identical(apply(many, 2, bits), matrix(expected, length(x), 20), info = info)
  # the weighted trend with every weight 1
  block <- quillane:::smoothing(x, period, "frequency", NULL)$block
  expect_identical(bits(.Call(quillane:::q_trend_weighted, block, x, rep(1, length(x)))),
                   expected, info = info)
  # the last value of the one-sided and rolling trends is the whole series' last value
  n <- length(x)
  expect_identical(bits(hp_trend_one_sided(x, period, type = "frequency")[n]), expected[n],
                   info = info)
  expect_identical(bits(hp_trend_rolling(x, n, period, type = "frequency")[n]), expected[n],
                   info = info)
}

# A quarterly lambda of 1600 from the frequency equals lambda = 1600 given, and the block of a
# cut-off period is the library's: period 6 is lambda 1.0000000000000004.
gdp <- gdp_sample()
expect_identical(hp_filter(gdp)$trend, hp_filter(gdp, 1600)$trend)
expect_identical(bits(hp_filter(gdp, 6, type = "frequency")$lambda), bits(1.0000000000000004))

# One-sided and rolling trends against solves of each prefix and window, to the bit, on GDP
# (interior values: the pieces the rolling entry is cut into must join without a seam).
one_sided <- hp_trend_one_sided(gdp, 1600)
for (i in c(2, 3, 4, 57, 203)) {
  expect_identical(one_sided[i], hp_trend(gdp[1:i], 1600)[i], info = paste("prefix", i))
}
rolling <- hp_trend_rolling(gdp, 40, 1600)
expect_true(all(is.na(rolling[1:39])))
for (i in c(40, 41, 120, 203)) {
  expect_identical(rolling[i], hp_trend(gdp[(i - 39):i], 1600)[40], info = paste("window", i))
}
long <- cumsum(sin(seq_len(30000) / 7))
rolled <- hp_trend_rolling(long, 300, 1600)
for (i in c(300, 13981, 13982, 30000)) {  # 4 M values a piece: 13981 windows of 300
  expect_identical(rolled[i], hp_trend(long[(i - 299):i], 1600)[300], info = paste("window", i))
}

# Sigma bands: sigma = sqrt(sum (x - centre)^2 / (n + 1)), summed in index order.
centre <- hp_trend(gdp, 1600)
sum <- 0
for (d in gdp - centre) sum <- sum + d * d
sigma <- sqrt(sum / (length(gdp) + 1))
bands <- sigma_bands(gdp, centre, c(1, 2.5))
expect_identical(colnames(bands), c("upper_1.0", "lower_1.0", "upper_2.5", "lower_2.5"))
expect_identical(as.vector(bands[, "upper_2.5"]), as.vector(centre + 2.5 * sigma))
expect_identical(as.vector(bands[, "lower_1.0"]), as.vector(centre - 1 * sigma))
expect_identical(tsp(bands), tsp(gdp))
