// The other side of the activity database format check: an independent SQLite cipher build that
// reads a database our codec wrote, or writes one for our codec to read.
//   node codec_peer.js read <file> <key-hex>
//   node codec_peer.js write <file> raw <key-hex> <rows>
//   node codec_peer.js write <file> passphrase <text> <rows>
// Prints one JSON line: what it read, or what it wrote.
'use strict';
const Database = require('better-sqlite3-multiple-ciphers');

function keyed(file, keyStatement) {
  const db = new Database(file);
  db.pragma('cipher=\'sqlcipher\'');
  db.pragma('legacy=4');
  db.pragma(keyStatement);
  return db;
}

function rawKeyStatement(hex) {
  if (!/^[0-9a-f]{64}$/.test(hex)) throw new Error('a raw key is 64 lower-case hex digits');
  return `key="x'${hex}'"`;
}

function passphraseStatement(text) { return `key='${text.replace(/'/g, '\'\'')}'`; }

const [command, file, ...rest] = process.argv.slice(2);
if (command === 'read') {
  const db = keyed(file, rawKeyStatement(rest[0]));
  const integrity = db.pragma('integrity_check', {simple: true});
  const labels = db.prepare('SELECT label FROM events ORDER BY id').pluck().all();
  db.close();
  console.log(JSON.stringify({integrity, labels}));
} else if (command === 'write') {
  const [kind, secret, rows] = rest;
  const db = keyed(file, kind === 'raw' ? rawKeyStatement(secret) : passphraseStatement(secret));
  db.exec('CREATE TABLE events (id INTEGER PRIMARY KEY, label TEXT)');
  const insert = db.prepare('INSERT INTO events (label) VALUES (?)');
  db.transaction(() => {
    for (let row = 0; row < Number(rows); ++row) insert.run(`peer-${row}`);
  })();
  db.close();
  console.log(JSON.stringify({written: Number(rows)}));
} else {
  console.error('usage: codec_peer.js read|write ...');
  process.exit(2);
}
