# The 64-bit pattern of each double as 16 hexadecimal digits, most significant first.
bits <- function(x) {
  vapply(x, function(v) paste(as.character(writeBin(v, raw(), endian = "big")), collapse = ""), "")
}
gdp_sample <- function() {
  d <- utils::read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
  stats::ts(d$realgdp, start = c(1959, 1), frequency = 4)
}
# The trend minimising sum w (y - x)^2 + lambda sum (second difference of x)^2, by a dense
# solve: an independent reference for the bridged trends (rounded differently).
dense_weighted_trend <- function(y, w, lambda) {
  n <- length(y)
  K <- diff(diag(n), differences = 2)
  y[w == 0] <- 0
  drop(solve(diag(w) + lambda * crossprod(K), w * y))
}
