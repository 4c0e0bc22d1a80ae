// Microphone audio as the program's recorder takes it: 16 kHz mono, sent in batches.

export const TARGET_RATE = 16_000;
// About half a second of audio per batch.
export const BATCH_SAMPLES = 8_000;

// Resamples by averaging the input samples that fall into each output sample's span; a rate at
// or below the target is passed through unchanged.
export function downsample(input: Float32Array, inputRate: number, outputRate = TARGET_RATE): Float32Array {
  if (inputRate <= outputRate) return input.slice();
  const ratio = inputRate / outputRate;
  const length = Math.floor(input.length / ratio);
  const output = new Float32Array(length);
  for (let index = 0; index < length; index += 1) {
    const from = Math.floor(index * ratio);
    const to = Math.min(input.length, Math.floor((index + 1) * ratio));
    let sum = 0;
    for (let at = from; at < to; at += 1) sum += input[at]!;
    output[index] = to > from ? sum / (to - from) : 0;
  }
  return output;
}

// Collects samples and hands over full batches; `flush` hands over what is left.
export class SampleBatcher {
  private pending: number[] = [];

  constructor(
    private readonly send: (samples: number[]) => void,
    private readonly size = BATCH_SAMPLES,
  ) {}

  push(samples: ArrayLike<number>): void {
    for (let index = 0; index < samples.length; index += 1) this.pending.push(samples[index]!);
    while (this.pending.length >= this.size) this.send(this.pending.splice(0, this.size));
  }

  flush(): void {
    if (this.pending.length > 0) this.send(this.pending.splice(0));
  }
}
