# Streams: values pushed in any chunks give the batch functions' values to the bit; a stream
# is an R value (pushing leaves the stream given as it was; it survives saveRDS).
source("helpers.R")
gdp <- as.vector(gdp_sample())
centre <- as.vector(hp_trend_one_sided(gdp, 1600))
n <- length(gdp)
batch <- list(
  one_sided_trend = list(indicator_stream("one_sided_trend", lambda = 1600),
                         cbind(trend = hp_trend_one_sided(gdp, 1600))),
  rolling_trend = list(indicator_stream("rolling_trend", 30, lambda = 1600),
                       cbind(trend = hp_trend_rolling(gdp, 30, 1600))),
  bands = list(indicator_stream("bands", 20, factors = c(1, 2)),
               bands_rolling(gdp, 20, centre, c(1, 2))),
  mean_bands = list(indicator_stream("mean_bands", 20, factors = 2.5),
                    bands_rolling(gdp, 20, factors = 2.5)),
  channel = list(indicator_stream("channel", 16, degree = 2, factors = c(1, 2, 3)),
                 regression_channel(gdp, 16, 2)))
chunks <- list(1:1, 2:40, 41:41, 42:150, 151:n)
for (kind in names(batch)) {
  stream <- batch[[kind]][[1]]
  expected <- batch[[kind]][[2]]
  rows <- NULL
  for (chunk in chunks) {
    pushed <- stream_push(stream, gdp[chunk], if (kind == "bands") centre[chunk])
    stream <- pushed$stream
    rows <- rbind(rows, pushed$values)
  }
  expect_identical(colnames(rows), colnames(expected), info = kind)
  expect_identical(bits(rows), bits(unclass(expected)), info = kind)
  newest <- stream_newest(stream)
  expect_identical(newest[["count"]], as.double(n), info = kind)
  expect_identical(bits(newest[-1]), bits(rows[n, ]), info = kind)
}

# A snapshot: the stream before a push is unchanged by it, and a saved stream goes on alike.
s <- stream_push(indicator_stream("channel", 10, 1, 1), gdp[1:50])$stream
ahead <- stream_push(s, gdp[51:60])
expect_identical(stream_newest(s)[["count"]], 50)
expect_identical(stream_push(s, gdp[51:60])$values, ahead$values)
file <- tempfile(fileext = ".rds")
saveRDS(s, file)
expect_identical(stream_push(readRDS(file), gdp[51:60])$values, ahead$values)
unlink(file)
# before any value: count 0 and NaN
fresh <- stream_newest(indicator_stream("mean_bands", 5, factors = 1))
expect_identical(fresh[["count"]], 0)
expect_true(all(is.na(fresh[-1])))

# Refusals.
expect_error(indicator_stream("rolling_trend", 1, lambda = 1600), "window must be")
expect_error(indicator_stream("channel", 3, degree = 3), "at least 4")
expect_error(indicator_stream("one_sided_trend"), "give lambda")
expect_error(stream_push(indicator_stream("bands", 5), gdp), "needs the centre")
expect_error(stream_push(indicator_stream("mean_bands", 5), gdp, gdp), "only a \"bands\"")
other <- indicator_stream("mean_bands", 6)
other$state <- indicator_stream("mean_bands", 5)$state
expect_error(stream_push(other, gdp), "does not belong")
