# Writes, as hexadecimal doubles, what the installed R package gives on a fixed set of cases,
# for r/tools/compare-with-library.py to hold against the C libraries built by CMake:
#   Rscript r/tools/library-bits.R data/macrodata.csv > r-bits.txt
# Each line: a case name, then its values in C99 %a form.
library(quillane)
d <- read.csv(commandArgs(TRUE)[1])
gdp <- d$realgdp
set.seed(7)
walk <- cumsum(rnorm(5000))
line <- function(name, values) cat(name, sprintf("%a", values), "\n")
line("trend_lambda_1600_gdp", hp_trend(gdp, 1600))
line("trend_period_40_gdp", hp_trend(gdp, 40, type = "frequency"))
line("trend_lambda_6.25_walk", hp_trend(walk, 6.25))
line("one_sided_lambda_1600_walk", hp_trend_one_sided(walk, 1600))
line("rolling_lambda_1600_window_80_walk", hp_trend_rolling(walk, 80, 1600))
weights <- rep(1, length(gdp)); weights[c(10, 11, 100)] <- 0
gapped <- gdp; gapped[weights == 0] <- NA
line("weighted_lambda_1600_gdp", hp_trend(gapped, 1600, na.action = "omit"))
line("rolling_omit_lambda_1600_window_20_gdp", hp_trend_rolling(gapped, 20, 1600, na.action = "omit"))
line("harmonic_3_gdp", fitted(harmonic_model(gdp, 3)))
model <- harmonic_model(gdp, 3)
line("harmonic_3_gdp_predict_40", c(fitted(model), predict(model, 40)))
model <- harmonic_model(walk[1:1000], 2, method = "ml")
line("harmonic_ml_2_walk_predict_100", c(fitted(model), predict(model, 100)))
line("sigma_bands_gdp", as.vector(sigma_bands(gdp, hp_trend(gdp, 1600), c(1, 2, 3))))
line("bands_rolling_window_40_gdp", as.vector(bands_rolling(gdp, 40, hp_trend(gdp, 1600))))
line("bands_rolling_mean_window_20_walk", as.vector(bands_rolling(walk, 20, factors = 1.5)))
line("channel_window_30_degree_2_walk", as.vector(regression_channel(walk, 30, 2, c(1, 2))))
line("walk", walk)
