# The Hodrick-Prescott trends: two-sided (every column of a matrix in one library call),
# one-sided (expanding sample) and rolling (fixed window, last value of each).

trend_input <- function(x, lambda, type, freq, na.action) {
  data <- read_series(x)
  if (nrow(data$values) < 2) stop("x needs at least 2 values", call. = FALSE)
  policy <- na_policy(na.action)
  if (policy == "fail") require_finite(data)
  data$policy <- policy
  data$smoothing <- smoothing(x, lambda, type, freq)
  data
}

two_sided_trend <- function(data) {
  block <- data$smoothing$block
  values <- data$values
  # one series alone through HPFDLLnoLambda (far less working storage), more through the lanes
  if (ncol(values) == 1) {
    trend <- .Call(q_trend_one, block, values)
    dim(trend) <- dim(values)
  } else {
    trend <- .Call(q_trend_many, block, values, nrow(values))
    dim(trend) <- dim(values)
  }
  if (data$policy == "omit") {
    trend <- bridge_gaps(values, trend, block[1], function(v, w) .Call(q_trend_weighted, block, v, w))
  }
  trend
}

hp_trend <- function(x, lambda = NULL, type = c("lambda", "frequency"), ..., freq = NULL,
                     na.action = c("fail", "propagate", "omit")) {
  no_more_arguments(...)
  data <- trend_input(x, lambda, match.arg(type), freq, na.action)
  like_series(data, two_sided_trend(data))
}

hp_trend_one_sided <- function(x, lambda = NULL, type = c("lambda", "frequency"), ...,
                               freq = NULL, na.action = c("fail", "propagate", "omit")) {
  no_more_arguments(...)
  data <- trend_input(x, lambda, match.arg(type), freq, na.action)
  block <- data$smoothing$block
  values <- data$values
  trend <- values
  for (k in seq_len(ncol(values))) trend[, k] <- .Call(q_trend_one_sided, block, values[, k])
  if (data$policy == "omit") {
    trend <- bridge_gaps(values, trend, block[1],
                         function(v, w) .Call(q_trend_one_sided_weighted, block, v, w))
  }
  like_series(data, trend)
}

hp_trend_rolling <- function(x, window, lambda = NULL, type = c("lambda", "frequency"), ...,
                             freq = NULL, na.action = c("fail", "propagate", "omit")) {
  no_more_arguments(...)
  data <- trend_input(x, lambda, match.arg(type), freq, na.action)
  values <- data$values
  if (missing(window) || !is.numeric(window) || length(window) != 1 || !is.finite(window) ||
      window != round(window) || window < 2 || window > nrow(values)) {
    stop("window must be a whole number from 2 to the length of x (", nrow(values), ")",
         call. = FALSE)
  }
  block <- data$smoothing$block
  last <- values
  for (k in seq_len(ncol(values))) {
    column <- values[, k]
    entry <- q_trend_rolling
    if (data$policy == "omit" && anyNA(column)) {
      require_omittable_windows(column, block[1], window,
                                if (ncol(values) > 1) paste("column", k) else "x")
      entry <- q_trend_rolling_omit
    }
    last[, k] <- .Call(entry, block, column, window)
  }
  like_series(data, last)
}

no_more_arguments <- function(...) {
  if (...length()) {
    stop("unused arguments: ", paste(names(list(...)), collapse = ", "),
         " (mFilter's drift = TRUE is not supported: difference the series first)",
         call. = FALSE)
  }
}
