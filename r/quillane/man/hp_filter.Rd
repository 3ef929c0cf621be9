\name{hp_filter}
\alias{hp_filter}
\alias{print.quillane_filter}
\alias{summary.quillane_filter}
\alias{print.summary.quillane_filter}
\alias{plot.quillane_filter}
\alias{fitted.quillane_filter}
\alias{residuals.quillane_filter}
\title{Hodrick-Prescott Filter}
\description{
  The Hodrick-Prescott decomposition of a series into trend and cycle, returned as an
  \code{"mFilter"} object like that of \pkg{mFilter}'s \code{hpfilter}, solved exactly in
  linear time.
}
\usage{
hp_filter(x, lambda = NULL, type = c("lambda", "frequency"), ..., freq = NULL,
          na.action = c("fail", "propagate", "omit"))
\method{print}{quillane_filter}(x, digits = max(3, getOption("digits") - 3), ...)
\method{summary}{quillane_filter}(object, ...)
\method{print}{summary.quillane_filter}(x, digits = max(3, getOption("digits") - 3), ...)
\method{plot}{quillane_filter}(x, reference.grid = TRUE, col = "steelblue", ...)
\method{fitted}{quillane_filter}(object, ...)
\method{residuals}{quillane_filter}(object, ...)
}
\arguments{
  \item{x}{a numeric vector, a matrix (a series per column), a \code{ts} (one or many
    columns), or a \code{zoo} or \code{xts} series; at least 2 values. For the methods, the
    result of \code{hp_filter} (or its summary).}
  \item{lambda}{with \code{type = "lambda"} the smoothing weight (finite, not below 0; 0 gives
    the series itself); \code{NULL} takes it from the series' frequency (see Details). With
    \code{type = "frequency"}, the cut-off period in samples, a whole number of at least 2.}
  \item{type}{\code{"lambda"} (the default) or \code{"frequency"}, as in \code{hpfilter}: with
    \code{"frequency"} the smoothing weight is \eqn{\lambda = 1/(16 \sin^4(\pi/p))}{lambda =
    1 / (16 sin^4(pi / p))} for the cut-off period \eqn{p}, at which a cycle of \eqn{p}
    samples passes at half gain (\code{hpfilter}'s \eqn{(2\sin(\pi/p))^{-4}}{(2 sin(pi/p))^-4}).}
  \item{...}{nothing else is taken: \code{hpfilter}'s \code{drift = TRUE} is refused (difference
    the series first). For \code{print} and \code{plot}, passed on.}
  \item{freq}{the name \code{hpfilter} gives \code{lambda}; give one of the two.}
  \item{na.action}{what missing values (\code{NA}, \code{NaN}) do: \code{"fail"} (or
    \code{na.fail}, the default) refuses them, and infinite values, with an error naming the
    first; \code{"propagate"} (\code{na.pass}) lets them enter the solve, so that one makes
    every trend value \code{NA}, as in \code{hpfilter}; \code{"omit"} (\code{na.omit}) bridges
    them: the trend of the span from the first to the last present value with weight 0 at
    every missing value inside it, which the trend crosses as the smoothest curve, and
    \code{NA} before the first and after the last present value, where nothing is observed.
    A series without gaps gets the same trend under every choice.}
  \item{object}{the result of \code{hp_filter}.}
  \item{digits}{significant digits printed.}
  \item{reference.grid}{draw a grid on both panels.}
  \item{col}{the colour of the series and of the cycle.}
}
\details{
  The trend minimises \eqn{\sum (x_i - \tau_i)^2 + \lambda \sum (\tau_{i+1} - 2\tau_i +
  \tau_{i-1})^2}{sum (x - trend)^2 + lambda sum (second difference of trend)^2}; the cycle is
  \code{x - trend}. The banded solve takes time and memory linear in the length of the series
  (\code{hpfilter} forms \eqn{n \times n}{n x n} matrices and an inverse, cubic in time), and a
  matrix or multi-column \code{ts} is filtered in one call, column by column, bit for bit the
  trend of each column alone.

  \strong{Default lambda.} When \code{lambda} is \code{NULL}, it follows Ravn and Uhlig's rule
  \eqn{\lambda = 1600 (f/4)^4}{lambda = 1600 (f / 4)^4} for \eqn{f} observations a year: 6.25
  for annual data, 100 for half-yearly, 1600 for quarterly, 129600 for monthly, \eqn{1600
  \cdot 13^4}{1600 * 13^4} for weekly. \eqn{f} is \code{frequency(x)} for a \code{ts} or a
  regular \code{zoo} series and the periodicity of the index for an \code{xts} series; a plain
  vector or matrix needs \code{lambda}. \code{hpfilter} uses 1600 for quarterly, 129600 for
  monthly and 6 for annual data; its monthly value is this rule's, and the same rule gives
  6.25 for annual data (it keeps the filter's cut-off at the same span of time for every
  sampling rate), so one rule serves every frequency here. Give
  \code{lambda = 6} to reproduce \code{hpfilter}'s annual default.
}
\value{
  An object of class \code{c("quillane_filter", "mFilter")}: a list with \code{cycle} and
  \code{trend} (each of the class of \code{x}, with its index or \code{tsp}), \code{x},
  \code{lambda}, \code{period} (the cut-off period for \code{type = "frequency"}, else
  \code{NULL}), \code{title} (\code{"Hodrick-Prescott Filter"}), \code{xname}, \code{call},
  \code{type}, \code{method} (\code{"hpfilter"}) and \code{na.action}: the components of
  \code{hpfilter}'s result but its \eqn{n \times n}{n x n} filter matrix \code{fmatrix}.
  \code{fitted} gives the trend, \code{residuals} the cycle; \code{print} shows the series,
  trend and cycle, \code{summary} their descriptive statistics and error measures,
  \code{plot} the series with its trend above the cycle.
}
\references{
  Ravn, M. O. and Uhlig, H. (2002). On adjusting the Hodrick-Prescott filter for the frequency
  of observations. \emph{The Review of Economics and Statistics}, 84(2), 371--376.
}
\seealso{\code{\link{hp_trend}}, \code{\link{hp_trend_one_sided}}, \code{\link{sigma_bands}}}
\examples{
d <- read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
gdp <- ts(d$realgdp, start = c(1959, 1), frequency = 4)
f <- hp_filter(log(gdp))                 # lambda 1600 from the quarterly frequency
f$lambda
summary(f)
plot(f)
hp_filter(gdp, 40, type = "frequency")$lambda   # a cut-off of 40 quarters

gapped <- gdp; gapped[c(20, 21, 100)] <- NA
head(hp_filter(gapped, na.action = "omit")$trend, 24)
}
\keyword{ts}
\keyword{smooth}
