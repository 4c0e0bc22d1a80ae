// How long ago an entry was made, in its largest whole unit: "Ns", "Nm", "Nh" or "Nd".
export function entryAge(createdAt: string, now: number): string {
  const made = Date.parse(createdAt);
  if (Number.isNaN(made)) return '0s';
  const seconds = Math.max(0, Math.floor((now - made) / 1000));
  if (seconds < 60) return `${seconds}s`;
  const minutes = Math.floor(seconds / 60);
  if (minutes < 60) return `${minutes}m`;
  const hours = Math.floor(minutes / 60);
  if (hours < 24) return `${hours}h`;
  return `${Math.floor(hours / 24)}d`;
}
