// Test oracle for the C++ tokenizer: reads one JSON string per line on standard input and
// writes the cl100k_base tokens of each as one JSON array per line, encoding special-token
// markers as ordinary text.
import { createInterface } from "node:readline";
import { getEncoding } from "js-tiktoken";

const encoding = getEncoding("cl100k_base");
const lines = createInterface({ input: process.stdin, crlfDelay: Infinity });
const out = [];
for await (const line of lines) {
  if (line.length === 0) continue;
  out.push(JSON.stringify(encoding.encode(JSON.parse(line), [], [])));
}
process.stdout.write(out.map((tokens) => `${tokens}\n`).join(""));
