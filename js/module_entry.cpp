// The WebAssembly module has no entry point of its own: like the native libraries it prepares
// nothing and keeps no state, and every routine is reached through its exported C name.
