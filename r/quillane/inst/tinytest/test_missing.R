# Missing values: refused, propagated, or bridged inside the present span.
source("helpers.R")
gdp <- gdp_sample()
y <- as.vector(gdp)
gapped <- y; gapped[c(1, 2, 60, 61, 62, 202, 203)] <- NA

expect_error(hp_trend(gapped, 1600), "7 values that are missing")
expect_error(hp_filter(replace(y, 5, Inf), 1600), "not finite")
expect_error(hp_trend(gapped, 1600, na.action = stats::na.fail), "missing")
# propagate: one NA makes every two-sided trend value NA; the one-sided NA from it on
expect_true(all(is.na(hp_trend(replace(y, 100, NA), 1600, na.action = "propagate"))))
one_sided <- hp_trend_one_sided(replace(y, 100, NA), 1600, na.action = stats::na.pass)
expect_false(anyNA(one_sided[1:99]))
expect_true(all(is.na(one_sided[100:203])))

# omit: NA before the first and after the last present value; the span between is bridged
bridged <- hp_trend(gapped, 1600, na.action = "omit")
expect_true(all(is.na(bridged[c(1, 2, 202, 203)])))
expect_false(anyNA(bridged[3:201]))
span <- 3:201
weights <- as.double(!is.na(gapped[span]))
block <- quillane:::smoothing(y, 1600, "lambda", NULL)$block
expect_identical(bridged[span], .Call(quillane:::q_trend_weighted, block, gapped[span], weights))
expect_equal(bridged[span], dense_weighted_trend(gapped[span], weights, 1600),
             tolerance = 1e-9)  # the dense solve's own rounding, relative to the values
# only leading and trailing gaps: the trend of the present span itself, to the bit
trimmed <- y; trimmed[c(1:3, 203)] <- NA
expect_identical(hp_trend(trimmed, 1600, na.action = "omit")[4:202], hp_trend(y[4:202], 1600))
# with no gap, omit is the plain trend
expect_identical(hp_trend(y, 1600, na.action = "omit"), hp_trend(y, 1600))
# the cycle is NA where x is
f <- hp_filter(ts(gapped, start = 1959, frequency = 4), na.action = "omit")
expect_identical(which(is.na(f$cycle)), which(is.na(gapped)))
expect_identical(tsp(f$trend), c(1959, 2009.5, 4))

# many series: only the columns with gaps are bridged, the others are the plain trends
panel <- cbind(y, gapped)
trends <- hp_trend(panel, 1600, na.action = "omit")
expect_identical(trends[, 1], hp_trend(y, 1600))
expect_identical(trends[, 2], bridged)

# one-sided: the prefix's weighted trend; rolling: each window with a gap solved on its own
os <- hp_trend_one_sided(gapped, 1600, na.action = "omit")
expect_true(all(is.na(os[c(1, 2, 202, 203)])))
expect_identical(os[100], .Call(quillane:::q_trend_weighted, block, gapped[3:100],
                                weights[1:98])[98])
roll <- hp_trend_rolling(gapped, 20, 1600, na.action = "omit")
expect_identical(roll[70], .Call(quillane:::q_trend_weighted, block, gapped[51:70],
                                 as.double(!is.na(gapped[51:70])))[20])
expect_identical(roll[150], hp_trend(y[131:150], 1600)[20])
# A window holding a gap is solved over its own span, from its first present value to its last
# (as the Python package's nan_policy='omit'): the windows ending at 20 and 21 start with the
# leading gap and are the trends of 3..20 and 3..21; a missing last value has no trend.
expect_identical(roll[20], .Call(quillane:::q_trend_weighted, block, y[3:20], rep(1, 18))[18])
expect_identical(roll[21], .Call(quillane:::q_trend_weighted, block, y[3:21], rep(1, 19))[19])
expect_true(all(is.na(roll[c(1:19, 60:62, 202:203)])))
expect_false(anyNA(roll[-c(1:19, 60:62, 202:203)]))
# without a gap in the window, the plain rolling trend's bits
plain <- hp_trend_rolling(y, 20, 1600)
clean <- setdiff(20:203, unlist(lapply(which(is.na(gapped)), function(j) j:(j + 19))))
expect_identical(roll[clean], plain[clean])
# the windows of many columns: each with its own gaps
rolled <- hp_trend_rolling(cbind(y, gapped), 20, 1600, na.action = "omit")
expect_identical(rolled[, 1], plain)
expect_identical(rolled[, 2], roll)
# lambda 0 bridges nothing: refused where a window holds a gap between two present values,
# and where no window does, each window's span is the series itself
expect_error(hp_trend_rolling(c(1, NA, 3, 4, 5), 3, 0, na.action = "omit"),
             "lambda 0 cannot bridge missing values inside a window")
wide <- hp_trend_rolling(c(1, NA, NA, 4, 5, 6), 3, 0, na.action = "omit")
expect_true(all(is.na(wide[1:4])))
expect_identical(wide[5:6], c(5, 6))
expect_error(hp_trend_rolling(c(NA, 1, NA, NA), 2, 100, na.action = "omit"), "1 values present")

# too few values present, and lambda 0 (the trend is the series: nothing to bridge with)
expect_error(hp_trend(c(NA, 1, NA, NA), 100, na.action = "omit"), "1 values present")
expect_error(hp_trend(c(1, NA, 3, 4), 0, na.action = "omit"), "lambda 0 cannot bridge")
expect_error(harmonic_model(gapped, 1), "missing")
