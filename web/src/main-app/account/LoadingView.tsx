export function LoadingView() {
  return (
    <div className="tz-app-loading" role="status">
      <span className="tz-app-spinner" aria-hidden="true" />
      <p>Loading your account…</p>
    </div>
  );
}
