import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { startBackend, client, memoryStorage, freshEmail, signedIn, raw, ANON_KEY } from './harness.mjs';

describe('accounts (autoconfirm on)', () => {
  let be;
  before(async () => { be = await startBackend(); });
  after(async () => { await be.stop(); be.cleanup(); });

  test('sign-up with metadata signs in at once; the session survives a new client', async () => {
    const storage = memoryStorage();
    const c = client(be.url, storage);
    const email = freshEmail();
    const { data, error } = await c.auth.signUp({
      email,
      password: 'secret12',
      options: { emailRedirectTo: 'http://127.0.0.1:8080/auth/callback', data: { full_name: 'Ada L', first_name: 'Ada', last_name: 'L', phone: '' } },
    });
    assert.equal(error, null);
    assert.equal(data.user.email, email);
    assert.deepEqual(data.user.user_metadata, { full_name: 'Ada L', first_name: 'Ada', last_name: 'L', phone: '' });
    assert.ok(data.session.access_token);

    const again = client(be.url, storage);
    const { data: s } = await again.auth.getSession();
    assert.equal(s.session.user.id, data.user.id);
    const { data: u, error: ue } = await again.auth.getUser();
    assert.equal(ue, null);
    assert.equal(u.user.id, data.user.id);
  });

  test('password sign-in: e-mail is case-insensitive; refresh rotates the token', async () => {
    const { email, password, user } = await signedIn(be.url);
    const c = client(be.url);
    const { data, error } = await c.auth.signInWithPassword({ email: email.toUpperCase(), password });
    assert.equal(error, null);
    assert.equal(data.user.id, user.id);
    const first = data.session.refresh_token;
    const { data: r, error: re } = await c.auth.refreshSession();
    assert.equal(re, null);
    assert.notEqual(r.session.refresh_token, first);
    assert.equal(r.session.user.id, user.id);
    const { data: u } = await c.auth.getUser();
    assert.equal(u.user.id, user.id);
  });

  test('a reused refresh token ends the whole session', async () => {
    const { c } = await signedIn(be.url);
    const { data: s0 } = await c.auth.getSession();
    const old = s0.session.refresh_token;
    const { data: s1 } = await c.auth.refreshSession();
    const stolen = client(be.url);
    const { error } = await stolen.auth.refreshSession({ refresh_token: old });
    assert.equal(error.message, 'Invalid Refresh Token: Already Used');
    // the legitimate holder's newer token is revoked with it
    const res = await raw(be.url, '/auth/v1/token?grant_type=refresh_token', {
      method: 'POST', body: JSON.stringify({ refresh_token: s1.session.refresh_token }),
    });
    assert.equal(res.status, 400);
    assert.equal((await res.json()).msg, 'Invalid Refresh Token: Refresh Token Not Found');
  });

  test('updateUser replaces the metadata whole and it round-trips', async () => {
    const { c } = await signedIn(be.url, { data: { full_name: 'Old Name', phone: '1' } });
    const profile = { onboarded: true, name: 'New', exam: 'Digital SAT', target: 1550, bookmarks: ['q1', 'q2'], srs: { q1: { due: 3 } } };
    const { error } = await c.auth.updateUser({ data: profile });
    assert.equal(error, null);
    const { data } = await c.auth.getUser();
    assert.deepEqual(data.user.user_metadata, profile);
    // a later sign-in carries the same profile in its session
    const { data: s } = await c.auth.refreshSession();
    assert.deepEqual(s.session.user.user_metadata, profile);
  });

  test('sign-out ends the session at the server', async () => {
    const { c } = await signedIn(be.url);
    const { data: s } = await c.auth.getSession();
    const token = s.session.access_token;
    assert.equal((await c.auth.signOut()).error, null);
    assert.equal((await c.auth.getSession()).data.session, null);
    const res = await raw(be.url, '/auth/v1/user', { headers: { Authorization: `Bearer ${token}` } });
    assert.equal(res.status, 403);
    assert.equal((await res.json()).error_code, 'session_not_found');
  });

  test('errors carry the hosted service messages', async () => {
    const { email } = await signedIn(be.url, { password: 'right-password' });
    const c = client(be.url);
    const cases = [
      [() => c.auth.signInWithPassword({ email, password: 'wrong-password' }), 400, 'invalid_credentials', 'Invalid login credentials'],
      [() => c.auth.signInWithPassword({ email: freshEmail('nobody'), password: 'whatever1' }), 400, 'invalid_credentials', 'Invalid login credentials'],
      [() => c.auth.signUp({ email: freshEmail(), password: '12345' }), 422, 'weak_password', 'Password should be at least 6 characters.'],
      [() => c.auth.signUp({ email: 'not-an-address', password: 'secret12' }), 400, 'validation_failed', 'Unable to validate email address: invalid format'],
      [() => c.auth.signUp({ email, password: 'another-one' }), 422, 'user_already_exists', 'User already registered'],
    ];
    for (const [call, status, code, message] of cases) {
      const { error } = await call();
      assert.ok(error, message);
      assert.equal(error.message, message);
      assert.equal(error.status, status);
      assert.equal(error.code, code);
    }
  });

  test('Google sign-in answers "provider not enabled"', async () => {
    const c = client(be.url);
    const { data } = await c.auth.signInWithOAuth({ provider: 'google', options: { redirectTo: 'http://127.0.0.1:8080/auth/callback?next=/app', skipBrowserRedirect: true } });
    // the client only builds the address; the browser then lands on this answer
    const res = await fetch(data.url, { redirect: 'manual' });
    assert.equal(res.status, 400);
    assert.deepEqual(await res.json(), { code: 400, error_code: 'validation_failed', msg: 'Unsupported provider: provider is not enabled' });
  });

  test('malformed and oversized bodies get JSON errors', async () => {
    const bad = await raw(be.url, '/auth/v1/token?grant_type=password', { method: 'POST', body: '{"email": ' });
    assert.equal(bad.status, 400);
    assert.equal((await bad.json()).error_code, 'bad_json');
    const big = await raw(be.url, '/auth/v1/signup', { method: 'POST', body: JSON.stringify({ email: 'x@y.zz', password: 'p'.repeat(5 << 20) }) });
    assert.equal(big.status, 413);
    assert.equal((await big.json()).code, 413);
    const nokey = await fetch(be.url + '/auth/v1/user');
    assert.equal(nokey.status, 401);
    assert.equal((await nokey.json()).message, 'No API key found in request');
  });

  test('password attempts are rate-limited per e-mail', async () => {
    const { email, password } = await signedIn(be.url);
    const c = client(be.url);
    const statuses = [];
    for (let i = 0; i < 11; i++) statuses.push((await c.auth.signInWithPassword({ email, password: 'nope-nope' })).error.status);
    assert.deepEqual(statuses.slice(0, 10), Array(10).fill(400));
    assert.equal(statuses[10], 429);
    // even the right password waits out the window
    const { error } = await c.auth.signInWithPassword({ email, password });
    assert.equal(error.status, 429);
  });

  test('CORS answers allowed origins only', async () => {
    const pre = await fetch(be.url + '/rest/v1/user_test_sessions', {
      method: 'OPTIONS',
      headers: { Origin: 'tarvelon://localhost', 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'apikey,authorization,content-type,prefer' },
    });
    assert.equal(pre.status, 204);
    assert.equal(pre.headers.get('access-control-allow-origin'), 'tarvelon://localhost');
    assert.match(pre.headers.get('access-control-allow-headers'), /prefer/);
    const evil = await raw(be.url, '/auth/v1/settings', { headers: { Origin: 'https://evil.example' } });
    assert.equal(evil.status, 403);
    assert.equal(evil.headers.get('access-control-allow-origin'), null);
    const ok = await raw(be.url, '/health', { headers: { Origin: 'http://localhost:3000' } });
    assert.equal(ok.headers.get('access-control-allow-origin'), 'http://localhost:3000');
  });

  test('the request log names no token, password or e-mail', async () => {
    const { email, password, session } = await signedIn(be.url, { password: 'very-secret-pw' });
    await client(be.url).auth.signInWithPassword({ email, password });
    const log = be.log();
    assert.match(log, /POST \/auth\/v1\/token 200/);
    for (const secret of [password, email, session.access_token, session.refresh_token]) assert.ok(!log.includes(secret));
  });
});

describe('accounts (confirmation by mail)', () => {
  let be;
  before(async () => { be = await startBackend({ env: { TARVELON_AUTOCONFIRM: 'off' } }); });
  after(async () => { await be.stop(); be.cleanup(); });

  test('sign-up writes a mail to the outbox; its link confirms and signs in', async () => {
    const c = client(be.url);
    const email = freshEmail();
    const { data, error } = await c.auth.signUp({ email, password: 'secret12', options: { emailRedirectTo: 'http://127.0.0.1:8080/auth/callback' } });
    assert.equal(error, null);
    assert.equal(data.session, null);
    assert.equal(data.user.email, email);

    const refused = await c.auth.signInWithPassword({ email, password: 'secret12' });
    assert.equal(refused.error.message, 'Email not confirmed');

    const mails = readdirSync(join(be.dataDir, 'outbox')).map((f) => readFileSync(join(be.dataDir, 'outbox', f), 'utf8'));
    const mail = mails.find((m) => m.includes(`To: ${email}`));
    const link = mail.match(/http:\/\/\S+\/auth\/v1\/verify\?\S+/)[0];
    const res = await fetch(link, { redirect: 'manual' });
    assert.equal(res.status, 303);
    const to = new URL(res.headers.get('location'));
    assert.equal(to.origin + to.pathname, 'http://127.0.0.1:8080/auth/callback');
    assert.match(to.hash, /access_token=.+&refresh_token=/);

    const used = await fetch(link, { redirect: 'manual' });
    assert.match(used.headers.get('location'), /error_code=otp_expired/);
    assert.equal((await c.auth.signInWithPassword({ email, password: 'secret12' })).error, null);
  });

  test('a confirmation link never redirects to a foreign site', async () => {
    const c = client(be.url);
    const email = freshEmail();
    await c.auth.signUp({ email, password: 'secret12', options: { emailRedirectTo: 'https://evil.example/steal' } });
    const mail = readdirSync(join(be.dataDir, 'outbox')).map((f) => readFileSync(join(be.dataDir, 'outbox', f), 'utf8')).find((m) => m.includes(email));
    const res = await fetch(mail.match(/http:\/\/\S+\/auth\/v1\/verify\?\S+/)[0], { redirect: 'manual' });
    assert.ok(res.headers.get('location').startsWith('tarvelon://localhost/'));
  });

  test('signing up again with a confirmed address reveals nothing', async () => {
    const c = client(be.url);
    const { data, error } = await c.auth.signUp({ email: 'taken@example.edu', password: 'secret12' });
    assert.equal(error, null);
    const again = await c.auth.signUp({ email: 'taken@example.edu', password: 'other-pass' });
    assert.equal(again.error, null);
    assert.equal(again.data.session, null);
    assert.equal(again.data.user.email, 'taken@example.edu');
    assert.equal(data.user.email, 'taken@example.edu');
  });
});

test('the JWT secret is made once, kept 0600, and survives a restart', async () => {
  const be = await startBackend();
  const { statSync } = await import('node:fs');
  const { email, password } = await signedIn(be.url);
  const storage = memoryStorage();
  await client(be.url, storage).auth.signInWithPassword({ email, password });
  await be.stop();
  assert.equal(statSync(join(be.dataDir, 'jwt-secret')).mode & 0o777, 0o600);
  const be2 = await startBackend({ dataDir: be.dataDir });
  try {
    // same data folder on another port: the stored access token still verifies
    const { data: s } = await client(be.url, storage).auth.getSession();
    const res = await raw(be2.url, '/auth/v1/user', { headers: { Authorization: `Bearer ${s.session.access_token}` } });
    assert.equal(res.status, 200);
    assert.equal(ANON_KEY, 'tarvelon-local-anon-key');
  } finally {
    await be2.stop();
    be2.cleanup();
  }
});
