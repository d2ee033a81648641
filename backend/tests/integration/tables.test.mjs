import { test, before, after, describe } from 'node:test';
import assert from 'node:assert/strict';
import { startBackend, client, signedIn, raw, sql } from './harness.mjs';

const record = (over = {}) => ({
  rw_score: 600,
  math_score: 650,
  composite_score: 1250,
  total_time_seconds: 1800,
  answers: [{ question_id: 'q1', domain: 'Algebra', difficulty: 'Easy', is_correct: true, answered: true }],
  domain_scores: { Algebra: { correct: 1, total: 1 }, __exam: 'SAT', __kind: 'practice' },
  ...over,
});

describe('tables over REST', () => {
  let be;
  before(async () => { be = await startBackend(); });
  after(async () => { await be.stop(); be.cleanup(); });

  test('insert, then the newest 50 come back in order with an exact count', async () => {
    const { c, user } = await signedIn(be.url);
    const rows = Array.from({ length: 55 }, (_, i) => ({ ...record({ rw_score: 200 + i }), user_id: user.id }));
    const { error: e1 } = await c.from('user_test_sessions').insert(rows);
    assert.equal(e1, null);
    const { data: one, error: e2 } = await c.from('user_test_sessions').insert({ ...record({ rw_score: 800 }), user_id: user.id }).select();
    assert.equal(e2, null);
    assert.equal(one.length, 1);
    assert.equal(typeof one[0].id, 'number');
    assert.match(one[0].completed_at, /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{6}\+00:00$/);

    const { data, error } = await c.from('user_test_sessions').select('*').eq('user_id', user.id).order('completed_at', { ascending: false }).limit(50);
    assert.equal(error, null);
    assert.equal(data.length, 50);
    assert.equal(data[0].rw_score, 800);
    assert.equal(data[1].rw_score, 254);
    assert.deepEqual(data[0].domain_scores, record().domain_scores);
    assert.deepEqual(data[0].answers, record().answers);
    for (let i = 1; i < data.length; i++) assert.ok(data[i - 1].completed_at >= data[i].completed_at);

    const { count, error: ce } = await c.from('user_test_sessions').select('*', { count: 'exact', head: true });
    assert.equal(ce, null);
    assert.equal(count, 56);

    const { data: cols } = await c.from('user_test_sessions').select('id, rw_score, completed_at').order('completed_at', { ascending: true }).limit(2);
    assert.deepEqual(Object.keys(cols[0]), ['id', 'rw_score', 'completed_at']);
    assert.equal(cols[0].rw_score, 200);

    const filtered = [
      [c.from('user_test_sessions').select('rw_score').gte('rw_score', 250).lt('rw_score', 253), [250, 251, 252]],
      [c.from('user_test_sessions').select('rw_score').in('rw_score', [201, 203, 999]), [201, 203]],
      [c.from('user_test_sessions').select('rw_score').neq('rw_score', 200).lte('rw_score', 202), [201, 202]],
      [c.from('user_test_sessions').select('rw_score').gt('rw_score', 200).range(2, 3), [203, 204]],
    ];
    for (const [q, want] of filtered) {
      const { data: d, error: fe } = await q.order('rw_score');
      assert.equal(fe, null);
      assert.deepEqual(d.map((r) => r.rw_score), want);
    }
  });

  test("another student sees none of the rows and cannot write for the owner", async () => {
    const a = await signedIn(be.url);
    const b = await signedIn(be.url);
    await a.c.from('user_test_sessions').insert({ ...record(), user_id: a.user.id });
    const { data } = await b.c.from('user_test_sessions').select('*').eq('user_id', a.user.id);
    assert.deepEqual(data, []);
    const { count } = await b.c.from('user_test_sessions').select('*', { count: 'exact', head: true });
    assert.equal(count, 0);
    const { error } = await b.c.from('user_test_sessions').insert({ ...record(), user_id: a.user.id });
    assert.equal(error.code, '42501');
    assert.equal(error.message, 'new row violates row-level security policy for table "user_test_sessions"');
    const anon = client(be.url);
    assert.deepEqual((await anon.from('user_test_sessions').select('*')).data, []);
    assert.equal((await anon.from('user_test_sessions').insert({ ...record(), user_id: a.user.id })).error.code, '42501');
    assert.equal(sql(be.dataDir, `SELECT COUNT(*) AS n FROM user_test_sessions WHERE user_id = '${a.user.id}'`), '[{"n":1}]');
  });

  test('an unknown column fails with the exact message and writes nothing', async () => {
    const { c, user } = await signedIn(be.url);
    const { error, status } = await c.from('user_test_sessions').insert({ ...record(), user_id: user.id, streak_bonus: 3 });
    assert.equal(status, 400);
    assert.equal(error.code, 'PGRST204');
    assert.equal(error.message, "Could not find the 'streak_bonus' column of 'user_test_sessions' in the schema cache");
    const { count } = await c.from('user_test_sessions').select('*', { count: 'exact', head: true });
    assert.equal(count, 0);

    // the main app's save: strip the named key and try again
    let rec = { ...record(), user_id: user.id, streak_bonus: 3, xp_gain: 10 };
    let last;
    for (let i = 0; i < 8; i++) {
      const { error: e } = await c.from('user_test_sessions').insert(rec);
      last = e;
      if (!e) break;
      const m = e.message.match(/find the '([^']+)' column/);
      if (!m || !(m[1] in rec)) break;
      delete rec[m[1]];
    }
    assert.equal(last, null);
    assert.equal((await c.from('user_test_sessions').select('*', { count: 'exact', head: true })).count, 1);
  });

  test('bad requests get the PostgREST error shape and change nothing', async () => {
    const { c, user, session } = await signedIn(be.url);
    const auth = { Authorization: `Bearer ${session.access_token}`, 'Content-Type': 'application/json' };
    const cases = [
      ['/rest/v1/no_such_table', {}, 404, 'PGRST205'],
      ['/rest/v1/user_test_sessions?rw_score=bogus.5', {}, 400, 'PGRST100'],
      ['/rest/v1/user_test_sessions?order=rw_score.sideways', {}, 400, 'PGRST100'],
      ['/rest/v1/user_test_sessions?limit=-1', {}, 400, 'PGRST100'],
      ['/rest/v1/user_test_sessions?rw_score=eq.abc', {}, 400, '22P02'],
      ['/rest/v1/user_test_sessions?select=nope', {}, 400, '42703'],
      ['/rest/v1/user_test_sessions', { method: 'POST', body: '{"user_id": ' }, 400, 'PGRST102'],
      ['/rest/v1/user_test_sessions', { method: 'POST', body: JSON.stringify({ user_id: user.id, rw_score: 'lots' }) }, 400, '22P02'],
      ['/rest/v1/user_test_sessions', { method: 'POST', body: JSON.stringify([{ user_id: user.id }, { user_id: user.id, rw_score: 1 }]) }, 400, 'PGRST102'],
      ['/rest/v1/user_test_sessions', { method: 'POST', body: JSON.stringify({ user_id: user.id, id: 7 }) }, 400, '428C9'],
    ];
    for (const [path, opts, status, code] of cases) {
      const res = await raw(be.url, path, { ...opts, headers: auth });
      assert.equal(res.status, status, path);
      const body = await res.json();
      assert.equal(body.code, code, path);
      assert.deepEqual(Object.keys(body).sort(), ['code', 'details', 'hint', 'message']);
    }
    const big = await raw(be.url, '/rest/v1/user_test_sessions', {
      method: 'POST', headers: auth, body: JSON.stringify({ user_id: user.id, answers: ['x'.repeat(5 << 20)] }),
    });
    assert.equal(big.status, 413);
    assert.ok((await big.json()).message);
    const nokey = await fetch(be.url + '/rest/v1/user_test_sessions');
    assert.equal(nokey.status, 401);
    assert.equal((await c.from('user_test_sessions').select('*', { count: 'exact', head: true })).count, 0);
  });

  test('the question bank is readable with the public key and read-only', async () => {
    // The seed bank is there too; the fixture rows are told apart by their ids.
    const before = sql(be.dataDir, "SELECT COUNT(*) AS n FROM sat_question_bank");
    sql(be.dataDir, `INSERT INTO sat_question_bank (id, question_text, options, correct_answer, domain, difficulty, is_spr, module)
      VALUES ('t-1', 'If 2x = 6, what is x?', '["2","3","4","6"]', '3', 'Algebra', 'Easy', 0, 'math'),
             ('t-2', 'Solve x + 1 = 5.', '[]', '4', 'Algebra', 'Hard', 1, 'math'),
             ('t-3', 'Which choice completes the text?', '["a","b"]', 'a', 'Craft and Structure', 'Medium', 0, 'rw')`);
    const anon = client(be.url);
    const { data, error } = await anon.from('sat_question_bank').select('id, question_text, options, correct_answer, is_spr').eq('module', 'math').eq('domain', 'Algebra').in('id', ['t-1', 't-2', 't-3']).limit(50).order('id');
    assert.equal(error, null);
    assert.deepEqual(data, [
      { id: 't-1', question_text: 'If 2x = 6, what is x?', options: ['2', '3', '4', '6'], correct_answer: '3', is_spr: false },
      { id: 't-2', question_text: 'Solve x + 1 = 5.', options: [], correct_answer: '4', is_spr: true },
    ]);
    const { count } = await anon.from('sat_question_bank').select('*', { count: 'exact', head: true }).eq('domain', 'Algebra').in('id', ['t-1', 't-2', 't-3']);
    assert.equal(count, 2);
    const { c } = await signedIn(be.url);
    const { error: we } = await c.from('sat_question_bank').insert({ id: 't-9', question_text: 'x' });
    assert.equal(we.code, '42501');
    const n = JSON.parse(before)[0].n + 3;
    assert.equal(sql(be.dataDir, "SELECT COUNT(*) AS n FROM sat_question_bank"), `[{"n":${n}}]`);
  });
});
