// Starts the real tarvelon-backend on a free port with a temporary data folder, and makes
// @supabase/supabase-js clients for it.
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createClient } from '@supabase/supabase-js';

const here = dirname(fileURLToPath(import.meta.url));
export const ANON_KEY = 'tarvelon-local-anon-key';
export const BIN = process.env.TARVELON_BACKEND_BIN || resolve(here, '../../../build/bin/tarvelon-backend');

export async function startBackend({ env = {}, dataDir } = {}) {
  if (!existsSync(BIN)) throw new Error(`backend binary not found: ${BIN} (set TARVELON_BACKEND_BIN)`);
  const dir = dataDir ?? mkdtempSync(join(tmpdir(), 'tarvelon-backend-'));
  const proc = spawn(BIN, [], {
    env: {
      PATH: process.env.PATH,
      HOME: process.env.HOME ?? '/tmp',
      TARVELON_PORT: '0',
      TARVELON_DATA_DIR: dir,
      ...env,
    },
    stdio: ['ignore', 'pipe', 'pipe'],
  });
  let log = '';
  proc.stderr.on('data', (d) => { log += d; });
  const url = await new Promise((ok, fail) => {
    let out = '';
    const timer = setTimeout(() => fail(new Error('backend did not start:\n' + log)), 15000);
    proc.stdout.on('data', (d) => {
      out += d;
      const m = out.match(/listening on (http:\/\/\S+)/);
      if (m) { clearTimeout(timer); ok(m[1]); }
    });
    proc.on('exit', (code) => { clearTimeout(timer); fail(new Error(`backend exited ${code}:\n${log}`)); });
  });
  const exited = new Promise((r) => proc.on('exit', (code, signal) => r({ code, signal })));
  return {
    url,
    dataDir: dir,
    proc,
    log: () => log,
    exited,
    async stop(signal = 'SIGTERM') {
      if (proc.exitCode === null && proc.signalCode === null) proc.kill(signal);
      return exited;
    },
    cleanup() { rmSync(dir, { recursive: true, force: true }); },
  };
}

// A storage object like the page's: a new client given the same storage finds the session.
export function memoryStorage() {
  const m = new Map();
  return {
    map: m,
    getItem: (k) => (m.has(k) ? m.get(k) : null),
    setItem: (k, v) => { m.set(k, v); },
    removeItem: (k) => { m.delete(k); },
  };
}

export function client(url, storage = memoryStorage()) {
  return createClient(url, ANON_KEY, {
    auth: { storage, persistSession: true, autoRefreshToken: false, detectSessionInUrl: false },
  });
}

let seq = 0;
export function freshEmail(tag = 'student') {
  return `${tag}.${process.pid}.${Date.now()}.${seq++}@example.edu`;
}

export async function signedIn(url, { email = freshEmail(), password = 'correct-horse', data = {} } = {}) {
  const c = client(url);
  const { data: up, error } = await c.auth.signUp({ email, password, options: { data } });
  if (error) throw error;
  return { c, email, password, user: up.user, session: up.session };
}

// Raw request with the public key, for what the client library cannot send.
export function raw(url, path, { method = 'GET', headers = {}, body } = {}) {
  return fetch(url + path, { method, headers: { apikey: ANON_KEY, ...headers }, body });
}

// Reads the store directly, as a check from outside the server.
export function sql(dataDir, query) {
  return execFileSync('sqlite3', ['-json', join(dataDir, 'tarvelon.db'), query]).toString().trim();
}
