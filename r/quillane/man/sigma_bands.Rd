\name{sigma_bands}
\alias{sigma_bands}
\title{Sigma Bands around a Centre Line}
\description{
  Upper and lower bands at multiples of the root-mean-square deviation of a series from a
  centre line (a trend, a model).
}
\usage{
sigma_bands(x, centre, factors = c(1, 2, 3))
}
\arguments{
  \item{x}{one series: a numeric vector, \code{ts}, \code{zoo} or \code{xts}.}
  \item{centre}{the centre line, as long as \code{x}: a trend, a model, any series.}
  \item{factors}{one to three multiples of sigma, each above 0.}
}
\details{
  \eqn{\sigma = \sqrt{\sum (x_i - c_i)^2 / (n + 1)}}{sigma = sqrt(sum (x - centre)^2 / (n +
  1))}, summed in index order; the bands are \code{centre + f * sigma} and
  \code{centre - f * sigma} for each factor \eqn{f}, bit for bit the library's
  \code{sigma3Bands}.
}
\value{
  A matrix of two columns per factor, \code{upper_<f>} and \code{lower_<f>}: a \code{ts} with
  the \code{tsp} of a \code{ts}, a \code{zoo} or \code{xts} on the index of one.
}
\examples{
d <- read.csv(system.file("extdata", "macrodata.csv", package = "quillane"))
gdp <- ts(d$realgdp, start = c(1959, 1), frequency = 4)
head(sigma_bands(gdp, hp_trend(gdp), c(1, 2)))
}
\keyword{ts}
