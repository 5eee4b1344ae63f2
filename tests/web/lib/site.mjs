// SPDX-License-Identifier: MIT
// A static web server for the site folder, on 127.0.0.1 at a port the system
// chooses, as a plain static host would serve it. It can also play the
// faults a user meets: the network cut (every connection dropped), the
// .wasm missing, or the .wasm damaged on the way.

import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import path from 'node:path';

const kTypes = {
    '.html': 'text/html; charset=utf-8',
    '.js': 'text/javascript; charset=utf-8',
    '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm',
    '.json': 'application/json',
    '.webmanifest': 'application/manifest+json',
    '.css': 'text/css; charset=utf-8',
    '.png': 'image/png',
    '.svg': 'image/svg+xml',
    '.ico': 'image/x-icon',
    '.txt': 'text/plain; charset=utf-8',
};

// Modes: 'normal'; 'cut' (every request's connection is destroyed, as with
// no network); 'no-wasm' (every .wasm answers 404, as a host where the upload
// left it out); 'damaged-wasm' (the .wasm arrives whole in length but with
// its bytes after the header overwritten, as a broken transfer or a host that
// rewrote it).
export async function serveSite(root, { mode = 'normal' } = {}) {
    const site = { root: path.resolve(root), mode, requests: [] };
    const sockets = new Set();
    const server = createServer(async (request, response) => {
        const url = new URL(request.url, 'http://127.0.0.1');
        site.requests.push(url.pathname);
        if (site.mode === 'cut') {
            request.socket.destroy();
            return;
        }
        let relative = decodeURIComponent(url.pathname);
        if (relative.endsWith('/')) relative += 'index.html';
        const file = path.join(site.root, path.normalize(relative));
        if (!file.startsWith(path.resolve(site.root) + path.sep)) {
            response.writeHead(403).end();
            return;
        }
        const extension = path.extname(file);
        if (extension === '.wasm' && site.mode === 'no-wasm') {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
            return;
        }
        let body;
        try {
            if (!(await stat(file)).isFile()) throw new Error('not a file');
            body = await readFile(file);
        } catch {
            response.writeHead(404, { 'Content-Type': 'text/plain' }).end('Not found');
            return;
        }
        if (extension === '.wasm' && site.mode === 'damaged-wasm') {
            body = Buffer.from(body);
            // The magic number and version stay, so the damage shows only
            // when the module is compiled, as with a real broken download.
            for (let i = 8; i < body.length; i += 1) body[i] = (i * 131) & 0xff;
        }
        response.writeHead(200, {
            'Content-Type': kTypes[extension] ?? 'application/octet-stream',
            'Content-Length': body.length,
            // Revalidated on every load, as a static host does by default;
            // what a reload keeps without the network is the service
            // worker's doing, not the HTTP cache's.
            'Cache-Control': 'no-cache',
        });
        response.end(request.method === 'HEAD' ? undefined : body);
    });
    server.on('connection', (socket) => {
        sockets.add(socket);
        socket.on('close', () => sockets.delete(socket));
    });
    await new Promise((resolve, reject) => {
        server.once('error', reject);
        server.listen(0, '127.0.0.1', resolve);
    });
    site.port = server.address().port;
    site.url = `http://127.0.0.1:${site.port}/`;
    site.setMode = (newMode) => {
        site.mode = newMode;
        // Kept-alive connections would otherwise still answer.
        if (newMode === 'cut') for (const socket of sockets) socket.destroy();
    };
    site.close = () =>
        new Promise((resolve) => {
            for (const socket of sockets) socket.destroy();
            server.close(() => resolve());
        });
    return site;
}
