// The built package that the tests load: QUILLANE_JS_PACKAGE, the directory the build assembles.
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export async function loadPackage() {
  const directory = process.env.QUILLANE_JS_PACKAGE;
  if (!directory) throw new Error('set QUILLANE_JS_PACKAGE to the built package (build/wasm/js/package)');
  const entry = pathToFileURL(path.join(directory, 'dist', 'index.js')).href;
  const quillane = await import(entry);
  return { ...(await quillane.load()), exports: quillane };
}
