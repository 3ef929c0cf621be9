# hp_filter: the Hodrick-Prescott decomposition as an "mFilter" object, the class that
# mFilter's hpfilter returns (without its n x n filter matrix, fmatrix), so that code written
# for hpfilter reads cycle, trend, lambda and the rest the same way. The class is
# c("quillane_filter", "mFilter"): this package's print, summary and plot methods show ts,
# zoo, xts and plain series alike, and mFilter's own methods still apply to a ts result.

hp_filter <- function(x, lambda = NULL, type = c("lambda", "frequency"), ..., freq = NULL,
                      na.action = c("fail", "propagate", "omit")) {
  no_more_arguments(...)
  xname <- deparse1(substitute(x))
  type <- match.arg(type)
  data <- trend_input(x, lambda, type, freq, na.action)
  trend <- two_sided_trend(data)
  structure(list(cycle = like_series(data, data$values - trend), trend = like_series(data, trend),
                 title = "Hodrick-Prescott Filter", xname = xname, call = match.call(),
                 type = type, lambda = data$smoothing$lambda, period = data$smoothing$period,
                 method = "hpfilter", na.action = data$policy, x = x),
            class = c("quillane_filter", "mFilter"))
}

fitted.quillane_filter <- function(object, ...) object$trend

residuals.quillane_filter <- function(object, ...) object$cycle

# The series, trend and cycle side by side, a row per time point.
filter_table <- function(object) {
  x <- read_series(object$x)$values
  names <- if (ncol(x) == 1) object$xname else paste0(object$xname, ".", seq_len(ncol(x)))
  table <- data.frame(x, read_series(object$trend)$values, read_series(object$cycle)$values)
  colnames(table) <- c(names, paste0("Trend", if (ncol(x) > 1) seq_len(ncol(x))),
                       paste0("Cycle", if (ncol(x) > 1) seq_len(ncol(x))))
  rownames(table) <- make.unique(format(series_time(object$x)))
  table
}

filter_heading <- function(object) {
  cat("\nTitle:\n ", object$title, "\n", sep = "")
  cat("\nCall:\n ", paste(deparse(object$call), collapse = "\n"), "\n", sep = "")
  cat("\nMethod:\n ", object$method, "\n", sep = "")
  cat("\nFilter Type:\n ", object$type, if (!is.null(object$period))
      paste0(" (cut-off period ", object$period, ")"), ", lambda = ",
      format(object$lambda, digits = 7), "\n", sep = "")
  cat("\nSeries:\n ", object$xname, "\n", sep = "")
}

print.quillane_filter <- function(x, digits = max(3, getOption("digits") - 3), ...) {
  filter_heading(x)
  cat("\n")
  print(filter_table(x), digits = digits)
  invisible(x)
}

summary.quillane_filter <- function(object, ...) {
  structure(list(filter = object), class = "summary.quillane_filter")
}

print.summary.quillane_filter <- function(x, digits = max(3, getOption("digits") - 3), ...) {
  object <- x$filter
  filter_heading(object)
  cat("\nDescriptive Statistics:\n\n")
  print(summary(filter_table(object)), digits = digits)
  cycle <- read_series(object$cycle)$values
  relative <- cycle / read_series(object$x)$values
  measures <- c(ME = mean(cycle, na.rm = TRUE), MSE = mean(cycle^2, na.rm = TRUE),
                MAE = mean(abs(cycle), na.rm = TRUE), MPE = mean(relative, na.rm = TRUE),
                MAPE = mean(abs(relative), na.rm = TRUE))
  cat("\nIn-sample error measures:\n")
  print(measures, digits = digits)
  cat("\n")
  invisible(x)
}

# The series with its trend, and the cycle below; the first column of a many-series filter.
plot.quillane_filter <- function(x, reference.grid = TRUE, col = "steelblue", ...) {
  old <- graphics::par(mfrow = c(2, 1), mar = c(3, 2, 2, 1))
  on.exit(graphics::par(old))
  time <- series_time(x$x)
  series <- read_series(x$x)$values[, 1]
  trend <- read_series(x$trend)$values[, 1]
  graphics::plot(time, series, type = "l", col = col, xlab = "", ylab = "",
                 ylim = range(c(series, trend), na.rm = TRUE),
                 main = paste(x$title, "of", x$xname), ...)
  graphics::lines(time, trend, col = "red")
  if (reference.grid) graphics::grid()
  graphics::legend("topleft", legend = c(x$xname, "trend"), col = c(col, "red"), lty = 1,
                   ncol = 2, bty = "n")
  graphics::plot(time, read_series(x$cycle)$values[, 1], type = "l", col = col, xlab = "",
                 ylab = "", main = "Cyclical component (deviations from trend)", ...)
  if (reference.grid) graphics::grid()
  invisible(x)
}
