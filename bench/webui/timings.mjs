// Reports the page benchmarks' timings. It needs no running program, so the cold-load bench can
// use it too.

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

// Prints one line: the median and every run, rounded to `decimals` places.
export function report(name, values, { unit = 'ms', decimals = 0 } = {}) {
  const scale = 10 ** decimals;
  const round = (value) => Math.round(value * scale) / scale;
  console.log(`${name}: median ${round(median(values))} ${unit} (runs: ${values.map(round).join(', ')})`);
}
