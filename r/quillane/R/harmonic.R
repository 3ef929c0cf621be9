# The harmonic model: the series as its mean plus `harmonics` sinusoids found one after
# another, each on what the model does not yet explain; predict() continues it past the end.

harmonic_model <- function(x, harmonics = 1, tolerance = 1e-6,
                           na.action = c("fail", "propagate")) {
  xname <- deparse1(substitute(x))
  data <- read_series(x)
  if (ncol(data$values) != 1) stop("harmonic_model takes one series", call. = FALSE)
  values <- data$values[, 1]
  if (!is.numeric(harmonics) || length(harmonics) != 1 || !is.finite(harmonics) ||
      harmonics != round(harmonics) || harmonics < 0) {
    stop("harmonics must be a whole number, at least 0", call. = FALSE)
  }
  if (harmonics >= 1 && length(values) < 2) {
    stop("a harmonic needs at least 2 values", call. = FALSE)
  }
  if (!is.numeric(tolerance) || length(tolerance) != 1) {
    stop("tolerance must be one number", call. = FALSE)
  }
  if (match.arg(na.action) == "fail") require_finite(data)
  fit <- .Call(q_harmonic, values, as.integer(harmonics), as.double(tolerance))
  mean <- .Call(q_harmonic, values, 0L, 0)[[1]][1]
  structure(list(fitted = like_series(data, fit[[1]]),
                 components = as.data.frame(fit[[2]][, 1:11, drop = FALSE]),
                 mean = mean, n = length(values), harmonics = as.integer(harmonics),
                 tolerance = tolerance, x = x, xname = xname, call = match.call()),
            class = "quillane_harmonic")
}

# The model at sample indices `from` .. `from` + count - 1 (0 is the first sample).
harmonic_values <- function(object, from, count) {
  c <- object$components
  .Call(q_harmonic_evaluate, object$mean, as.double(c$frequency), as.double(c$offset),
        as.double(c$cos_amplitude), as.double(c$sin_amplitude), as.double(from),
        as.integer(count))
}

predict.quillane_harmonic <- function(object, n.ahead = 1, ...) {
  if (!is.numeric(n.ahead) || length(n.ahead) != 1 || !is.finite(n.ahead) ||
      n.ahead != round(n.ahead) || n.ahead < 0) {
    stop("n.ahead must be a whole number, at least 0", call. = FALSE)
  }
  ahead <- harmonic_values(object, object$n, n.ahead)
  x <- object$x
  if (stats::is.ts(x) && n.ahead > 0) {
    return(stats::ts(ahead, start = stats::tsp(x)[2] + 1 / stats::frequency(x),
                     frequency = stats::frequency(x)))
  }
  ahead
}

fitted.quillane_harmonic <- function(object, ...) object$fitted

residuals.quillane_harmonic <- function(object, ...) {
  like_series(read_series(object$x), read_series(object$x)$values - read_series(object$fitted)$values)
}

print.quillane_harmonic <- function(x, digits = max(3, getOption("digits") - 3), ...) {
  cat("\nHarmonic model of ", x$xname, ": ", x$n, " values, mean ",
      format(x$mean, digits = digits), ", ", x$harmonics,
      if (x$harmonics == 1) " harmonic" else " harmonics", "\n\n", sep = "")
  if (x$harmonics > 0) {
    print(x$components[, c("period", "amplitude", "phase", "offset", "variance_share")],
          digits = digits)
  }
  invisible(x)
}
