# The harmonic model: the series as its mean plus `harmonics` sinusoids found one after
# another, each on what the model does not yet explain; predict() continues it past the end.

# The refinement (method "ml") solves normal equations of 3 harmonics + 1 unknowns at every
# sample for each candidate; beyond this many multiply-adds per candidate (minutes that cannot
# be interrupted) a call is refused, as the Python package refuses it.
refinement_limit <- 2^36

harmonic_model <- function(x, harmonics = 1, tolerance = 1e-6, method = c("iteration", "ml"),
                           na.action = c("fail", "propagate", "omit")) {
  xname <- deparse1(substitute(x))
  method <- match.arg(method)
  data <- read_series(x)
  if (ncol(data$values) != 1) stop("harmonic_model takes one series", call. = FALSE)
  values <- data$values[, 1]
  n <- length(values)
  if (!is.numeric(harmonics) || length(harmonics) != 1 || !is.finite(harmonics) ||
      harmonics != round(harmonics) || harmonics < 0) {
    stop("harmonics must be a whole number, at least 0", call. = FALSE)
  }
  if (harmonics >= 1 && n < 2) {
    stop("a harmonic needs at least 2 values", call. = FALSE)
  }
  if (!is.numeric(tolerance) || length(tolerance) != 1) {
    stop("tolerance must be one number", call. = FALSE)
  }
  policy <- na_policy(na.action)
  if (policy == "fail") require_finite(data)
  code <- if (method == "iteration") 0L else 1L
  if (policy == "omit" && anyNA(values)) {
    if (method != "ml") {
      stop("na.action = \"omit\" fits the present values alone, which method = \"ml\" does; ",
           "the iteration needs every value", call. = FALSE)
    }
    present <- sum(!is.na(values))
    if (present < 3 * harmonics + 1) {
      stop(present, " values present: too few for ", harmonics, " harmonics with ",
           "na.action = \"omit\" (at least 3 harmonics + 1)", call. = FALSE)
    }
    code <- 2L
  }
  if (method == "ml" && n >= 3 * harmonics + 1 && n * (3 * harmonics + 1)^2 > refinement_limit) {
    stop("method = \"ml\" with ", harmonics, " harmonics over ", n, " values solves normal ",
         "equations of ", 3 * harmonics + 1, " unknowns at every sample, more than a call may ",
         "take; ask for fewer harmonics or use method = \"iteration\"", call. = FALSE)
  }
  fit <- .Call(q_harmonic, values, as.integer(harmonics), as.double(tolerance), code)
  structure(list(fitted = like_series(data, fit[[1]]),
                 components = as.data.frame(fit[[2]][, 1:11, drop = FALSE]),
                 mean = fit[[3]], n = n, harmonics = as.integer(harmonics),
                 tolerance = tolerance, method = method, x = x, xname = xname,
                 call = match.call()),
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
  cat("\nHarmonic model (", x$method, ") of ", x$xname, ": ", x$n, " values, mean ",
      format(x$mean, digits = digits), ", ", x$harmonics,
      if (x$harmonics == 1) " harmonic" else " harmonics", "\n\n", sep = "")
  if (x$harmonics > 0) {
    print(x$components[, c("period", "amplitude", "phase", "offset", "variance_share")],
          digits = digits)
  }
  invisible(x)
}
