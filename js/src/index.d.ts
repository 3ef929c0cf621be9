// Types of the quillane package. Arrays of doubles may be Float64Array, number[] or a
// HeapArray (doubles already on the module's heap, passed without a copy).

export type Doubles = Float64Array | ArrayLike<number> | HeapArray;

/** Exactly one of lamb (the smoothing weight) and period (the cut-off period in samples). */
export type Smoothing = { lamb: number; period?: never } | { period: number; lamb?: never };

export type TrendOptions = Smoothing & {
  /** Write the result into this HeapArray (no copy) and return it. */
  out?: HeapArray;
};

export declare const Status: Readonly<{
  OK: 0; ERROR_ARGUMENT: 1; ERROR_NO_MEMORY: 2; ERROR_TOO_FEW_WEIGHTS: 3;
}>;

/** A refusal (nothing computed) or a failure to obtain working storage. */
export declare class QuillaneError extends Error {
  readonly status: number;
}

/**
 * Doubles on the module's heap. `view` is a Float64Array over them, valid until the next call
 * into the library or the next HeapArray (the module's memory may grow and move): read it again
 * after either.
 */
export declare class HeapArray {
  readonly length: number;
  readonly address: number;
  readonly view: Float64Array;
  free(): void;
}

export interface HarmonicComponent {
  frequency: number; period: number; offset: number;
  cosAmplitude: number; sinAmplitude: number; amplitude: number; phase: number;
  varianceShare: number; passes: number; restartPasses: number; restarted: boolean;
}

export interface Bands {
  line: Float64Array; sigma: Float64Array;
  /** One array per factor; a disabled pair (factor <= 0) is null. */
  upper: (Float64Array | null)[]; lower: (Float64Array | null)[];
}

/** The newest values of a stream; NaN where its window is not yet full. */
export interface StreamPoint {
  count: number; line: number; slope: number; sigma: number; upper: number[]; lower: number[];
}

/** A streaming state on the module's heap; free() it, or let it be collected. */
export declare class Stream {
  update(value: number, centre?: number): StreamPoint;
  updateMany(values: ArrayLike<number>, centres?: ArrayLike<number>): StreamPoint[];
  readonly newest: StreamPoint;
  /** The state's bytes: restore() returns the stream to this point (roll a bar back). */
  snapshot(): Uint8Array;
  restore(snapshot: Uint8Array): void;
  free(): void;
}

export interface Quillane {
  hpBlock(options: Smoothing): Float64Array;
  hpTrend<T extends TrendOptions>(series: Doubles, options: T): T extends { out: HeapArray } ? HeapArray : Float64Array;
  hpFilter(series: Float64Array | ArrayLike<number>, options: Smoothing): { cycle: Float64Array; trend: Float64Array };
  hpTrendOneSided(series: Doubles, options: TrendOptions): Float64Array | HeapArray;
  /**
   * The last trend value of each trailing window; NaN before the first full window. With
   * missing: 'omit', a window holding NaN is solved over its own span (NaN outside it).
   */
  hpTrendRolling(series: Doubles, window: number, options: TrendOptions & { missing?: 'propagate' | 'omit' }): Float64Array | HeapArray;
  /** Window k's whole trend at [k * window, (k + 1) * window); missing as for hpTrendRolling. */
  hpTrendWindows(series: Doubles, window: number, options: TrendOptions & { missing?: 'propagate' | 'omit' }): Float64Array | HeapArray;
  /** With weights: those weights. Without: NaN is missing, bridged inside the span, NaN outside. */
  hpTrendWeighted(series: Doubles, options: TrendOptions & { weights?: Doubles }): Float64Array | HeapArray;
  /** seriesCount series one after another in values; the trends in the same layout. */
  hpTrendMany(values: Doubles, seriesCount: number, options: TrendOptions): Float64Array | HeapArray;
  /** One to three pairs; a factor <= 0 (or NaN) is a disabled pair, returned as null. */
  sigmaBands(series: Doubles, centre: Doubles, factors: number[]): {
    upper: (Float64Array | null)[]; lower: (Float64Array | null)[];
  };
  /** The fitted polynomial over [first, first + span], NaN elsewhere. */
  polyFit(series: Doubles, degree: number, options?: { first?: number; span?: number }): Float64Array;
  harmonicModel(series: Doubles, harmonics: number, options?: { tolerance?: number }): {
    model: Float64Array; components: HarmonicComponent[];
  };
  /** Sigma over each trailing window (divisor window + 1), around centre or the window mean. */
  bandsRolling?(series: Doubles, window: number, factors: number[], options?: { centre?: Doubles }): Bands;
  /** The least-squares polynomial over each trailing window: its last value, slope and bands. */
  regressionChannel?(series: Doubles, window: number, degree: number, factors?: number[]): Bands & { slope: Float64Array };
  OneSidedTrend?: new (smoothing: Smoothing) => Stream;
  RollingTrend?: new (window: number, smoothing: Smoothing) => Stream;
  RollingBands?: new (window: number, factors: number[], options?: { centre?: boolean }) => Stream;
  ChannelStream?: new (window: number, degree: number, factors?: number[]) => Stream;
  array(length: number): HeapArray;
  statusText(status: number): string;
  /** The module: the C functions by their exported names (_HPFDLL, _quillane_hp_trend_many, ...). */
  readonly c: Record<string, unknown>;
}

export declare function load(options?: { wasmBinary?: ArrayBuffer | Uint8Array }): Promise<Quillane>;
