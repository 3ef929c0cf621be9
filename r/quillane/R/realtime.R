# Real-time indicators of one series: every value uses only the values up to its own time, so a
# value once shown never changes as later values arrive. Before the first full window
# (the first window - 1 values) every column is NA.

# 0 to 3 factors above 0; the band columns upper_f, lower_f in pairs.
band_factors <- function(factors) {
  if (!is.numeric(factors) || length(factors) > 3 || any(!is.finite(factors)) ||
      any(factors <= 0)) {
    stop("factors: zero to three finite numbers above 0", call. = FALSE)
  }
  as.double(factors)
}

# `out` holds `lead` named columns, then the upper bands, then the lower bands (the library's
# layout); the result pairs them as upper_f, lower_f, as sigma_bands does.
paired_columns <- function(out, lead, factors) {
  pairs <- length(factors)
  order <- c(seq_along(lead), length(lead) + as.vector(rbind(seq_len(pairs), pairs + seq_len(pairs))))
  out <- out[, order, drop = FALSE]
  names <- if (pairs) as.vector(rbind(paste0("upper_", format(factors)),
                                       paste0("lower_", format(factors))))
  colnames(out) <- c(lead, names)
  out
}

one_series <- function(x, what) {
  data <- read_series(x)
  if (ncol(data$values) != 1) stop(what, " takes one series", call. = FALSE)
  data
}

check_window <- function(window, smallest, n) {
  if (missing(window) || !is.numeric(window) || length(window) != 1 || !is.finite(window) ||
      window != round(window) || window < smallest || window > n) {
    stop("window must be a whole number from ", smallest, " to the length of x (", n, ")",
         call. = FALSE)
  }
  as.integer(window)
}

bands_rolling <- function(x, window, centre = NULL, factors = c(1, 2, 3)) {
  data <- one_series(x, "bands_rolling")
  n <- nrow(data$values)
  window <- check_window(window, 1, n)
  factors <- band_factors(factors)
  middle <- NULL
  if (!is.null(centre)) {
    middle <- read_series(centre, "centre")$values
    if (ncol(middle) != 1 || nrow(middle) != n) {
      stop("centre must be one series as long as x", call. = FALSE)
    }
    middle <- middle[, 1]
  }
  out <- .Call(q_bands_rolling, data$values[, 1], middle, window, factors)
  with_columns(data, paired_columns(out, c("line", "sigma"), factors))
}

regression_channel <- function(x, window, degree = 1, factors = c(1, 2, 3)) {
  data <- one_series(x, "regression_channel")
  if (!is.numeric(degree) || length(degree) != 1 || !is.finite(degree) ||
      degree != round(degree) || degree < 0 || degree > 8) {
    stop("degree must be a whole number from 0 to 8", call. = FALSE)
  }
  window <- check_window(window, degree + 1, nrow(data$values))
  factors <- band_factors(factors)
  out <- .Call(q_regression_channel, data$values[, 1], window, as.integer(degree), factors)
  with_columns(data, paired_columns(out, c("line", "slope", "sigma"), factors))
}
