// The fake Todoist that tests/e2e/run.sh starts, and whose address (followed by /api/v1) is the
// program's Todoist API base. A test scripts its replies here and reads what the program sent.
export const fakeTodoistUrl = process.env.TAVRELO_FAKE_TODOIST_URL;
if (!fakeTodoistUrl) throw new Error('TAVRELO_FAKE_TODOIST_URL is not set; run tests/e2e/run.sh');

async function call(method, path, body) {
  const response = await fetch(`${fakeTodoistUrl}/__fake/${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`fake Todoist ${path}: ${answer.error}`);
  return answer;
}

// The next request `method` `path` (below /api/v1) gets this reply; with once false, every one.
export function scriptTodoistReply(method, path, { status = 200, body = '', retryAfter, once = true } = {}) {
  return call('POST', 'reply', { method, path, status, body, retryAfter, once });
}

// Back to a fresh fake: no scripts, nothing recorded.
export function resetTodoist() {
  return call('POST', 'reset', {});
}

// The requests the fake received, oldest first (paths as sent, /api/v1 included):
// {method, path, headers (lower-case names), body (text), json (parsed body or null)}.
export function todoistRequests() {
  return call('GET', 'requests');
}
