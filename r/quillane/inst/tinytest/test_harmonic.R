# The harmonic model: the worked sinusoids of the C tests to the bit (glibc's sine and cosine,
# as the C library uses), and predict() continuing the model.
source("helpers.R")
sampled <- function(n) {
  k <- as.double(0:(n - 1))
  (3 + 2 * cos(0.3 * k)) + 1 * sin(0.3 * k)
}
worked <- list(
  list(50, 20, c(0x1.2bd27ab222f91p-2, -0x1.b6b106f87e9d3p-3, 0x1.10ac98e689cecp+1,
                 0x1.38c9c20781280p-1), c(0x1.496c5abdc0e2bp+2, 0x1.4ee7e6211ca72p+2),
       0x1.95de4bbbbe5bfp+1),
  list(200, 22, c(0x1.3340bfb5062f5p-2, -0x1.0bed45882f13cp-5, 0x1.fea1cf93d7d0ap+0,
                  0x1.02a60ab6e6137p+0), c(0x1.3fa8f177d875ap+2, 0x1.4d1188d24c52fp+2),
       0x1.f8990b306419cp-1))
for (case in worked) {
  n <- case[[1]]
  model <- harmonic_model(sampled(n), 1, 1e-6)
  c <- model$components
  info <- paste(n, "samples")
  expect_identical(c$passes, case[[2]], info = info)
  expect_identical(bits(c(c$frequency, c$offset, c$cos_amplitude, c$sin_amplitude)),
                   bits(case[[3]]), info = info)
  expect_identical(bits(fitted(model)[c(1, 2, n)]), bits(c(case[[4]], case[[5]])), info = info)
  # evaluated from the mean and components inside the record: the model's own bits
  expect_identical(quillane:::harmonic_values(model, 0, n), fitted(model), info = info)
}

# A long clean cycle (period 40, 25 cycles): predict() continues the fitted sinusoid, and the
# fit is close enough to the true cycle that 100 steps ahead stay within 0.03 of it (measured
# 0.017: the estimated period is 39.9964 against 40).
k <- 0:1099
truth <- 2 * cos(2 * pi * k / 40 + 0.3) + 1
model <- harmonic_model(truth[1:1000], 1)
ahead <- predict(model, 100)
c <- model$components
continued <- model$mean + (c$offset + c$cos_amplitude * cos(k[1001:1100] * c$frequency) +
                           c$sin_amplitude * sin(k[1001:1100] * c$frequency))
expect_equal(ahead, continued, tolerance = 1e-13)
expect_true(max(abs(ahead - truth[1001:1100])) < 0.03)
expect_identical(length(predict(model, 0)), 0L)

# Two harmonics, a ts in: fitted keeps the ts, predict() starts one step after its end.
x <- ts(sin(2 * pi * (0:479) / 12) + 0.5 * cos(2 * pi * (0:479) / 30), start = c(1980, 1),
        frequency = 12)
model <- harmonic_model(x, 2)
expect_identical(tsp(fitted(model)), tsp(x))
expect_identical(tsp(predict(model, 24)), c(2020, 2021 + 11 / 12, 12))
expect_identical(quillane:::harmonic_values(model, 0, 480), as.vector(fitted(model)))
expect_equal(sort(model$components$period), c(12, 30), tolerance = 1e-3)
expect_equal(as.vector(residuals(model)), as.vector(x - fitted(model)))
# no harmonic: the mean everywhere, forecast included
flat <- harmonic_model(c(1, 2, 4), 0)
expect_identical(bits(fitted(flat)), rep("4002aaaaaaaaaaaa", 3))
expect_identical(bits(predict(flat, 2)), rep("4002aaaaaaaaaaaa", 2))

# The iteration's mean is the series' sum in index order times 1 / n, to the bit.
x <- ts(sin(2 * pi * (0:479) / 12) + 0.5 * cos(2 * pi * (0:479) / 30) + 0.01 * (0:479) %% 7,
        start = c(1980, 1), frequency = 12)
total <- 0
for (v in x) total <- total + v
expect_identical(bits(harmonic_model(x, 2)$mean), bits(total * (1 / length(x))))

# method = "ml": the joint least-squares refinement. On two exact sinusoids it finds both
# frequencies to rounding level, leaves a
# smaller residual, and its model is, inside the series, the evaluated model to the bit.
k <- 0:299
two <- 1.5 + 2 * cos(0.31 * k + 0.4) + 0.7 * sin(0.87 * k)
iteration <- harmonic_model(two, 2)
ml <- harmonic_model(two, 2, method = "ml")
expect_identical(ml$method, "ml")
expect_equal(sort(ml$components$frequency), c(0.31, 0.87), tolerance = 1e-10)
expect_equal(ml$mean, 1.5, tolerance = 1e-10)
expect_identical(ml$components$offset, c(0, 0))
expect_true(sum(residuals(ml)^2) < sum(residuals(iteration)^2))
expect_identical(quillane:::harmonic_values(ml, 0, 300), fitted(ml))
expect_equal(predict(ml, 50), 1.5 + 2 * cos(0.31 * 300:349 + 0.4) + 0.7 * sin(0.87 * 300:349),
             tolerance = 1e-9)

# na.action = "omit" with "ml" fits the present values alone and still models every index.
gapped <- two
gapped[c(5, 100:110, 250)] <- NA
omitted <- harmonic_model(gapped, 2, method = "ml", na.action = "omit")
expect_false(anyNA(fitted(omitted)))
expect_equal(sort(omitted$components$frequency), c(0.31, 0.87), tolerance = 1e-10)
expect_equal(as.vector(fitted(omitted)), two, tolerance = 1e-9)
expect_error(harmonic_model(gapped, 2, na.action = "omit"), "method = \"ml\"")
expect_error(harmonic_model(c(1, NA, 3, 4, 5, 6), 2, method = "ml", na.action = "omit"),
             "too few")
expect_error(harmonic_model(two, 2, method = "nls"), "should be one of")
expect_error(harmonic_model(rep(1, 5e6), 40, method = "ml"), "fewer harmonics")
