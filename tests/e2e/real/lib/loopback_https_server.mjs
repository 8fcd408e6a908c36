// An HTTPS server on 127.0.0.1 that stands in for a real host: it shows the test authority's
// certificate for that host, records every request and answers a path it serves with its file,
// anything else from a script (204 when the script is empty). The program reaches it through
// QUILLMAR_TEST_CONNECT_TO.
import { readFile } from 'node:fs/promises';
import { createServer } from 'node:https';
import { performance } from 'node:perf_hooks';

import { waitFor } from './desktop.mjs';

export class LoopbackHttpsServer {
  /** `authority`: what makeTestAuthority made; `host`: the name the program connects to. */
  static async start({ authority, host }) {
    const server = new LoopbackHttpsServer();
    server.host = host;
    server.caFile = authority.caFile;
    server.requests = [];
    server.script = [];
    server.files = new Map();
    server.https = createServer(
      { key: await readFile(authority.keyFile), cert: await readFile(authority.certFile) },
      (request, response) => server.#serve(request, response),
    );
    await new Promise((resolve) => server.https.listen(0, '127.0.0.1', resolve));
    server.port = server.https.address().port;
    return server;
  }

  #serve(request, response) {
    // Arrival on the monotonic clock, for lower bounds between posts.
    const record = { at: performance.now(), method: request.method, path: request.url, headers: request.headers };
    const chunks = [];
    request.on('data', (chunk) => chunks.push(chunk));
    request.on('end', () => {
      record.body = Buffer.concat(chunks).toString('utf8');
      this.requests.push(record);
      const file = this.files.get(request.url);
      if (file !== undefined) {
        response.writeHead(200, { 'content-length': file.length });
        response.end(file);
        return;
      }
      const { status = 204, headers = {} } = this.script.shift() ?? {};
      response.writeHead(status, headers);
      response.end();
    });
  }

  /** The next requests are answered with these {status, headers}, in order. */
  answer(...responses) {
    this.script.push(...responses);
  }

  /** Every later GET of `path` is answered 200 with `content` (a string or a Buffer). */
  serve(path, content) {
    this.files.set(path, Buffer.from(content));
  }

  /** What the program needs in its environment to reach this server under `host`. */
  env() {
    return {
      QUILLMAR_TEST_CONNECT_TO: `${this.host}:443:127.0.0.1:${this.port}`,
      QUILLMAR_TEST_CA_FILE: this.caFile,
    };
  }

  /** Resolves with the first `count` requests once they have all arrived. */
  async received(count, ms = 20_000) {
    await waitFor(`${count} request(s) at the loopback server`, () => this.requests.length >= count, ms);
    return this.requests.slice(0, count);
  }

  async close() {
    this.https.closeAllConnections();
    await new Promise((resolve) => this.https.close(resolve));
  }
}
