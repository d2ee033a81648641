import { test } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, client, signedIn, sql } from './harness.mjs';

const row = (userId, tag, i) => ({
  user_id: userId,
  rw_score: i,
  total_time_seconds: 60,
  answers: [{ question_id: `${tag}-${i}`, is_correct: true }],
  domain_scores: { __exam: 'SAT', __kind: 'practice', tag },
});

test('8 clients inserting at once lose no row', async () => {
  const be = await startBackend();
  try {
    const students = await Promise.all(Array.from({ length: 8 }, () => signedIn(be.url)));
    const perClient = 40;
    await Promise.all(students.map(async ({ c, user }, k) => {
      for (let i = 0; i < perClient; i++) {
        const { error } = await c.from('user_test_sessions').insert(row(user.id, `c${k}`, i));
        assert.equal(error, null);
      }
    }));
    for (const { c } of students) {
      const { data, count } = await c.from('user_test_sessions').select('rw_score', { count: 'exact' }).order('rw_score');
      assert.equal(count, perClient);
      assert.deepEqual(data.map((r) => r.rw_score), Array.from({ length: perClient }, (_, i) => i));
    }
    assert.equal(sql(be.dataDir, 'SELECT COUNT(*) AS n FROM user_test_sessions'), `[{"n":${8 * perClient}}]`);
  } finally {
    await be.stop();
    be.cleanup();
  }
});

test('a server killed during inserts restarts consistent, with every acknowledged row', async () => {
  const be = await startBackend();
  const students = await Promise.all(Array.from({ length: 4 }, () => signedIn(be.url)));
  const acked = new Map(students.map((s) => [s.user.id, new Set()]));
  let stop = false;
  const writers = students.map(async ({ c, user }) => {
    for (let i = 0; !stop; i++) {
      const { error } = await c.from('user_test_sessions').insert(row(user.id, 'k', i));
      if (error) return;  // the server is gone
      acked.get(user.id).add(i);
    }
  });
  await new Promise((r) => setTimeout(r, 1500));
  const ended = await be.stop('SIGKILL');
  stop = true;
  await Promise.all(writers);
  assert.equal(ended.signal, 'SIGKILL');
  const total = [...acked.values()].reduce((n, s) => n + s.size, 0);
  assert.ok(total > 0, 'some inserts were acknowledged before the kill');

  const be2 = await startBackend({ dataDir: be.dataDir });
  try {
    assert.equal(sql(be2.dataDir, 'PRAGMA integrity_check'), '[{"integrity_check":"ok"}]');
    for (const s of students) {
      const again = client(be2.url);
      const { error } = await again.auth.signInWithPassword({ email: s.email, password: s.password });
      assert.equal(error, null);
      const { data } = await again.from('user_test_sessions').select('rw_score').order('rw_score');
      const stored = new Set(data.map((r) => r.rw_score));
      for (const i of acked.get(s.user.id)) assert.ok(stored.has(i), `acknowledged row ${i} survived`);
      // at most the one insert in flight at the kill was stored without its acknowledgement
      assert.ok(stored.size - acked.get(s.user.id).size <= 1);
    }
  } finally {
    await be2.stop();
    be2.cleanup();
  }
});

test('SIGTERM stops the server cleanly', async () => {
  const be = await startBackend();
  try {
    const { code, signal } = await be.stop('SIGTERM');
    assert.equal(signal, null);
    assert.equal(code, 0);
    assert.match(be.log(), /stopped/);
  } finally {
    be.cleanup();
  }
});
