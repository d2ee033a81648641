-- Row-level policies: a result is visible and insertable only by its owner; results are
-- never edited or deleted by clients; the question bank is read-only for everyone.

alter table public.user_test_sessions enable row level security;
alter table public.sat_question_bank enable row level security;
alter table public.newsletter_subscribers enable row level security;

revoke all on public.user_test_sessions from anon, authenticated;
grant select, insert on public.user_test_sessions to authenticated;
grant select on public.user_test_sessions to anon;  -- sees no row: no policy for anon

revoke all on public.sat_question_bank from anon, authenticated;
grant select on public.sat_question_bank to anon, authenticated;

drop policy if exists "owner reads own results" on public.user_test_sessions;
create policy "owner reads own results" on public.user_test_sessions
  for select to authenticated using (user_id = auth.uid());

drop policy if exists "owner inserts own results" on public.user_test_sessions;
create policy "owner inserts own results" on public.user_test_sessions
  for insert to authenticated with check (user_id = auth.uid());

drop policy if exists "bank is public" on public.sat_question_bank;
create policy "bank is public" on public.sat_question_bank
  for select to anon, authenticated using (true);
