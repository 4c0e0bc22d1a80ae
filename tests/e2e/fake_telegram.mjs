// The fake Telegram relay that tests/e2e/run.sh starts: one bot token under one throw-away key.
// A test queues what the bot receives and reads what the program sent through the relay.
export const fakeTelegramUrl = process.env.TAVRELO_FAKE_TELEGRAM_URL;
if (!fakeTelegramUrl) throw new Error('TAVRELO_FAKE_TELEGRAM_URL is not set; run tests/e2e/run.sh');
export const RELAY_KEY = 'e2e throw-away relay key';
export const BOT_TOKEN = '123456:e2e-bot-token';

async function call(method, path, body) {
  const response = await fetch(`${fakeTelegramUrl}/__fake/${path}`, {
    method,
    headers: body === undefined ? {} : { 'Content-Type': 'application/json' },
    body: body === undefined ? undefined : JSON.stringify(body),
  });
  const answer = await response.json();
  if (!response.ok) throw new Error(`fake Telegram relay ${path}: ${answer.error}`);
  return answer;
}

// The next getUpdates answers these updates.
export function queueUpdates(updates) {
  return call('POST', 'updates', updates);
}

// {method, path, headers, json, parts} of every relayed request, oldest first.
export function relayedRequests() {
  return call('GET', 'requests');
}

export const botPath = (method) => `/bot${BOT_TOKEN}/${method}`;
