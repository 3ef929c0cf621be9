// Serves the built package and the test page on 127.0.0.1, opens the page in headless
// Chromium, and fails unless the page reports every vector and the bar-by-bar loop correct.
//   node run_in_chromium.mjs <built package directory> <chromium>
import http from 'node:http';
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const [packageDir, chromium] = process.argv.slice(2);
const testDir = path.dirname(path.dirname(fileURLToPath(import.meta.url)));
const types = { '.html': 'text/html', '.js': 'text/javascript', '.mjs': 'text/javascript',
                '.json': 'application/json', '.wasm': 'application/wasm' };
const roots = { '/package/': packageDir, '/test/': testDir };

let settle;
const reported = new Promise((resolve) => { settle = resolve; });
const server = http.createServer((request, response) => {
  if (request.method === 'POST' && request.url === '/result') {
    let body = '';
    request.on('data', (chunk) => { body += chunk; });
    request.on('end', () => { response.end(); settle(JSON.parse(body)); });
    return;
  }
  const prefix = Object.keys(roots).find((p) => request.url.startsWith(p));
  const file = prefix && path.resolve(roots[prefix], '.' + request.url.slice(prefix.length - 1));
  if (!file || !file.startsWith(path.resolve(roots[prefix]))) {
    response.writeHead(404).end();
    return;
  }
  try {
    const body = readFileSync(file);
    response.writeHead(200, { 'content-type': types[path.extname(file)] ?? 'text/plain' });
    response.end(body);
  } catch {
    response.writeHead(404).end();
  }
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/test/browser/page.html`;

const profile = mkdtempSync(path.join(tmpdir(), 'quillane-chromium-'));
const flags = ['--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
               '--disable-background-networking', '--disable-component-update', '--disable-sync',
               `--user-data-dir=${profile}`];
if (process.getuid?.() === 0) flags.push('--no-sandbox');  // Chromium refuses to start as root
const browser = spawn(chromium, [...flags, url], {
  stdio: ['ignore', 'ignore', 'pipe'], detached: true,  // its own process group, ended as one
});
const exited = new Promise((resolve) => browser.on('exit', resolve));
let log = '';
browser.stderr.on('data', (chunk) => { log += chunk; });

const timeout = setTimeout(() => settle({ failures: ['the page reported nothing in 60 s'] }), 60000);
const result = await reported;
clearTimeout(timeout);
process.kill(-browser.pid, 'SIGTERM');
await exited;
server.close();
rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });

if (result.failures.length !== 0) {
  console.error(result.failures.join('\n'));
  if (log) console.error(`chromium said:\n${log.slice(-2000)}`);
  process.exit(1);
}
console.log(`${result.userAgent}: ${result.calls} vector calls bit for bit, ${result.bars} bars ` +
            'drawn without a repaint' +
            (result.streamed ? `, ${result.streamed} bars streamed as the batch` : ''));
