# Sigma bands around a centre line (a trend, a model): upper and lower at each factor times
# sigma = sqrt(sum (x - centre)^2 / (n + 1)), by the library's sigma3Bands.

sigma_bands <- function(x, centre, factors = c(1, 2, 3)) {
  data <- read_series(x)
  if (ncol(data$values) != 1) stop("sigma_bands takes one series", call. = FALSE)
  middle <- read_series(centre, "centre")$values
  if (ncol(middle) != 1 || nrow(middle) != nrow(data$values)) {
    stop("centre must be one series as long as x", call. = FALSE)
  }
  if (!is.numeric(factors) || length(factors) < 1 || length(factors) > 3 ||
      any(!is.finite(factors)) || any(factors <= 0)) {
    stop("factors: one to three finite numbers above 0", call. = FALSE)
  }
  padded <- c(as.double(factors), 0, 0)[1:3]
  bands <- .Call(q_sigma_bands, data$values[, 1], middle[, 1], padded)
  keep <- as.vector(rbind(2 * seq_along(factors) - 1, 2 * seq_along(factors)))
  bands <- bands[, keep, drop = FALSE]
  colnames(bands) <- as.vector(rbind(paste0("upper_", format(factors)),
                                     paste0("lower_", format(factors))))
  with_columns(data, bands)
}
