#!/usr/bin/env bash
# Synthesises the interface sounds in public/audio/ (Ogg Vorbis, 44.1 kHz mono), one short
# sound per file, each kind with its own character and each number a little different.
# The files are committed; run this only to change them. Needs sox with Ogg Vorbis support.
set -euo pipefail
cd "$(dirname "$0")/../public/audio"

# kind | numbers | sox effect chain template ({f} = a frequency that rises with the number)
sounds=(
  "back|1 2 3 4|synth 0.12 sine {f}:$((220)) fade 0 0.12 0.08"
  "bong|1|synth 0.6 sine {f} fade 0 0.6 0.55"
  "click|1 2 3 4 5|synth 0.025 square {f} fade 0 0.025 0.02"
  "close|1 2 3 4|synth 0.14 sine {f}:300 fade 0 0.14 0.1"
  "confirmation|1 2 3 4|synth 0.1 sine {f} synth 0.1 sine mix {f}:1.5 fade 0 0.2 0.1 pad 0 0.05"
  "drop|1 2 3 4|synth 0.18 sine {f}:120 fade 0 0.18 0.12"
  "error|1 2 3 4 5 6 7 8|synth 0.22 sawtooth {f}/2 lowpass 900 fade 0 0.22 0.12"
  "glass|1 2 3 4 5 6|synth 0.35 sine {f}*3 fade 0 0.35 0.3"
  "glitch|1 2 3 4|synth 0.12 square {f} tremolo 40 90 fade 0 0.12 0.05"
  "maximize|1 2 3 4 5 6 7 8 9|synth 0.16 sine 300:{f}*2 fade 0 0.16 0.08"
  "minimize|1 2 3 4 5 6 7 8 9|synth 0.16 sine {f}*2:300 fade 0 0.16 0.08"
  "open|1 2 3 4|synth 0.14 sine 300:{f} fade 0 0.14 0.1"
  "pluck|1 2|synth 0.2 pluck {f} fade 0 0.2 0.15"
  "question|1 2 3 4|synth 0.18 sine {f}:{f}*1.4 fade 0 0.18 0.1"
  "scratch|1 2 3 4 5|synth 0.12 brownnoise lowpass {f} fade 0 0.12 0.08"
  "scroll|1 2 3 4 5|synth 0.04 triangle {f} fade 0 0.04 0.03"
  "select|1 2 3 4 5 6 7 8|synth 0.06 triangle {f}*1.5 fade 0 0.06 0.04"
  "switch|1 2 3 4 5 6 7|synth 0.05 square {f}/2 lowpass 2000 fade 0 0.05 0.03"
  "tick|1 2 4|synth 0.015 sine {f}*4 fade 0 0.015 0.01"
  "toggle|1 2 3 4|synth 0.07 triangle {f} fade 0 0.07 0.05"
)

for entry in "${sounds[@]}"; do
  IFS='|' read -r kind numbers effects <<<"$entry"
  for n in $numbers; do
    frequency=$((440 + 60 * n))
    chain=${effects//\{f\}\*4/$((frequency * 4))}
    chain=${chain//\{f\}\*3/$((frequency * 3))}
    chain=${chain//\{f\}\*2/$((frequency * 2))}
    chain=${chain//\{f\}\*1.5/$((frequency * 3 / 2))}
    chain=${chain//\{f\}\*1.4/$((frequency * 7 / 5))}
    chain=${chain//\{f\}:1.5/$((frequency * 3 / 2))}
    chain=${chain//\{f\}\/2/$((frequency / 2))}
    chain=${chain//\{f\}/$frequency}
    # shellcheck disable=SC2086
    sox -n -r 44100 -c 1 -C 0 "$(printf '%s_%03d.ogg' "$kind" "$n")" $chain gain -6
  done
done
ls | wc -l
