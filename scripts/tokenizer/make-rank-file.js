// Writes the cl100k_base ranks of the pinned js-tiktoken package as a rank file:
// one line per token, "<base64 of the token bytes> <rank>".
// Usage: node make-rank-file.js <output path>
import { writeFileSync, renameSync } from "node:fs";
import cl100k from "js-tiktoken/ranks/cl100k_base";

const output = process.argv[2];
if (!output) {
  console.error("usage: node make-rank-file.js <output path>");
  process.exit(2);
}

// The package packs the ranks as lines "<marker> <first rank> <base64> <base64> ...",
// the tokens of a line holding consecutive ranks.
const lines = [];
for (const packed of cl100k.bpe_ranks.split("\n")) {
  const fields = packed.split(" ");
  const firstRank = Number.parseInt(fields[1], 10);
  fields.slice(2).forEach((encoded, index) => lines.push(`${encoded} ${firstRank + index}\n`));
}

// Written beside the target and renamed so that a reader never sees a half-written file.
const partial = `${output}.partial`;
writeFileSync(partial, lines.join(""));
renameSync(partial, output);
console.log(`wrote ${lines.length} ranks to ${output}`);
