// The paste queue's selection: entry ids in the order they were added.
export function toggleQueued(queued: readonly number[], id: number): number[] {
  return queued.includes(id) ? queued.filter((each) => each !== id) : [...queued, id];
}
