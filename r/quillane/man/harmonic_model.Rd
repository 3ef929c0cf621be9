\name{harmonic_model}
\alias{harmonic_model}
\alias{predict.quillane_harmonic}
\alias{fitted.quillane_harmonic}
\alias{residuals.quillane_harmonic}
\alias{print.quillane_harmonic}
\title{Harmonic Model and its Forecast}
\description{
  The series as its mean plus \code{harmonics} sinusoids, each found in turn by the
  Quinn-Fernandes frequency iteration on what the model does not yet explain and fitted by
  least squares; \code{predict} continues the model past the end of the series.
}
\usage{
harmonic_model(x, harmonics = 1, tolerance = 1e-6, method = c("iteration", "ml"),
               na.action = c("fail", "propagate", "omit"))
\method{predict}{quillane_harmonic}(object, n.ahead = 1, ...)
\method{fitted}{quillane_harmonic}(object, ...)
\method{residuals}{quillane_harmonic}(object, ...)
\method{print}{quillane_harmonic}(x, digits = max(3, getOption("digits") - 3), ...)
}
\arguments{
  \item{x}{one series: a numeric vector, \code{ts}, \code{zoo} or \code{xts}; at least 2 values
    when \code{harmonics} is 1 or more. For \code{print}, the model.}
  \item{harmonics}{the sinusoids to fit, a whole number; 0 gives the mean.}
  \item{tolerance}{the frequency iteration stops once a pass changes its coefficient by this
    or less (at most 5001 passes a harmonic).}
  \item{method}{\code{"iteration"}: the harmonics found one after another, each on what the
    model does not yet explain. \code{"ml"}: that model refined by joint least squares of the
    constant and every harmonic's frequency and amplitudes (Gauss-Newton steps on the
    frequencies), started from the iteration's frequencies and from a periodogram start, the
    fit of smaller residual sum of squares kept; it needs at least \code{3 * harmonics + 1}
    values and every value finite (otherwise the result is the iteration's). A refinement of
    more than \eqn{2^{36}} multiply-adds per step is refused.}
  \item{na.action}{\code{"fail"} refuses missing and infinite values; \code{"propagate"} lets
    them in (the iteration's model is then \code{NA}); \code{"omit"}, with \code{method =
    "ml"} only, fits the present values alone (at least \code{3 * harmonics + 1} of them) and
    gives the model at every index, gaps included.}
  \item{object}{the model.}
  \item{n.ahead}{the values to forecast after the last sample.}
  \item{digits}{significant digits printed.}
  \item{...}{unused.}
}
\details{
  The model at sample \eqn{k} (0 for the first) is the mean plus, for each harmonic in the
  order found, \eqn{m + a\cos(k\omega) + b\sin(k\omega)}{m + a cos(k omega) + b sin(k
  omega)}. \code{predict} evaluates it at \eqn{k = n, \ldots, n + \code{n.ahead} - 1} in the
  library's order of operations, so at samples inside the record it gives the fitted values
  to the bit; the values are the toolkit's \code{quillane_harmonic_fit} and
  \code{quillane_harmonic_evaluate}. Under \code{"ml"} every offset is 0 and the mean is the
  fitted constant; under \code{"iteration"} the mean is the sum of the values in index order
  times \eqn{1/n}. A failed fit (no dominant frequency, as for a constant series) gives \code{NaN}.
}
\value{
  \code{harmonic_model}: an object of class \code{"quillane_harmonic"}, a list with
  \code{fitted} (of the class of \code{x}), \code{components} (a data frame, a row per harmonic
  in the order found: \code{frequency} in radians per sample, \code{period} in samples,
  \code{offset}, \code{cos_amplitude}, \code{sin_amplitude}, \code{amplitude}, \code{phase},
  \code{variance_share} (the share of the residual variance the harmonic explains),
  \code{passes}, \code{restart_passes} and \code{restarted} (of the frequency iteration)),
  \code{mean}, \code{n}, \code{harmonics}, \code{tolerance}, \code{method}, \code{x}, \code{xname} and
  \code{call}. \code{predict}: the \code{n.ahead} values, a \code{ts} continuing a \code{ts}.
}
\examples{
x <- ts(2 * cos(2 * pi * (0:479) / 12 + 0.3) + 0.1 * sin(1:480), frequency = 12,
        start = 1980)
m <- harmonic_model(x, 1)
m
predict(m, 12)
predict(harmonic_model(x, 1, method = "ml"), 12)
}
\keyword{ts}
