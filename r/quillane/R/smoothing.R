# The smoothing of the trend functions: lambda itself (type "lambda", as mFilter's hpfilter) or
# a cut-off period in samples (type "frequency": lambda = 1 / (16 sin^4(pi / period)), the
# weight at which a cycle of that period passes at half gain, mFilter's (2 sin(pi/freq))^-4).

# The default lambda for `per_year` observations a year: the Ravn-Uhlig rule.
default_lambda <- function(per_year) {
  1600 * (per_year / 4)^4
}

smoothing <- function(x, lambda, type, freq) {
  if (!is.null(freq)) {
    if (!is.null(lambda)) stop("give lambda or freq, not both", call. = FALSE)
    lambda <- freq
  }
  if (type == "frequency") {
    if (is.null(lambda)) stop("type = \"frequency\" needs the cut-off period (lambda or freq)",
                              call. = FALSE)
    period <- lambda
    if (!is.numeric(period) || length(period) != 1 || !is.finite(period) ||
        period != round(period) || period < 2 || period > .Machine$integer.max) {
      stop("the cut-off period must be a whole number of samples, at least 2", call. = FALSE)
    }
    block <- .Call(q_block_period, as.integer(period))
    return(list(block = block, lambda = block[1], period = period, type = type))
  }
  if (is.null(lambda)) {
    per_year <- observations_per_year(x)
    if (!is.finite(per_year) || per_year < 1 || per_year != round(per_year)) {
      stop("x does not say how many observations it has a year (a ts, zoo or xts of regular ",
           "frequency does): give lambda", call. = FALSE)
    }
    lambda <- default_lambda(per_year)
  }
  if (!is.numeric(lambda) || length(lambda) != 1 || !is.finite(lambda) || lambda < 0) {
    stop("lambda must be one finite number, not below 0", call. = FALSE)
  }
  lambda <- as.double(lambda)
  list(block = .Call(q_block_lambda, lambda), lambda = lambda, period = NULL, type = type)
}
