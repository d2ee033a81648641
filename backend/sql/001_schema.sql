-- The two tables for a hosted PostgreSQL deployment (auth.users and the roles anon and
-- authenticated come with the hosted backend). Same columns as the local SQLite store.

create table if not exists public.user_test_sessions (
  id bigint generated always as identity primary key,
  user_id uuid not null references auth.users (id) on delete cascade,
  completed_at timestamptz not null default now(),
  exam_type text,
  rw_score integer,
  math_score integer,
  composite_score integer,
  rw_higher_path boolean,
  math_higher_path boolean,
  act_english_score integer,
  act_math_score integer,
  act_reading_score integer,
  act_science_score integer,
  act_composite_score integer,
  total_time_seconds integer,
  answers jsonb,
  domain_scores jsonb
);
create index if not exists user_test_sessions_owner_time
  on public.user_test_sessions (user_id, completed_at desc);

create table if not exists public.sat_question_bank (
  id text primary key,
  question_text text not null,
  raw_original_text text,
  options jsonb,
  correct_answer text,
  rationale text,
  domain text,
  difficulty text check (difficulty in ('Easy', 'Medium', 'Hard')),
  is_spr boolean not null default false,
  image_url text,
  module text,
  exam text,
  section text,
  template_id text,
  params jsonb,
  choice_why jsonb
);
create index if not exists sat_question_bank_module_domain
  on public.sat_question_bank (module, domain, difficulty);
create index if not exists sat_question_bank_domain
  on public.sat_question_bank (domain, difficulty);

-- Newsletter sign-ups, written only by the service (no policy grants clients access).
create table if not exists public.newsletter_subscribers (
  email text primary key,
  source text,
  created_at timestamptz not null default now()
);
