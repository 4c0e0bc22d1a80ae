import { useEffect, useRef } from 'react';
import { registryFor, reporterFor, type ContributionFlags } from './evictionSafety';

export interface EvictionSafetyOptions {
  label: string;
  contributions: Record<string, ContributionFlags>;
  ready: boolean;
}

const digit = (flag: boolean | undefined) => (flag === true ? '1' : '0');

// "name:dbp" per contribution, sorted by name: equal flags give an equal text, so a render that
// changes nothing sends nothing.
export function contributionSignature(contributions: Record<string, ContributionFlags>): string {
  return Object.keys(contributions)
    .sort()
    .map((name) => {
      const flags = contributions[name] ?? {};
      return `${name}:${digit(flags.dirty)}${digit(flags.busy)}${digit(flags.pending)}`;
    })
    .join('|');
}

// Called on every render; reports to the program only when the flags, the label or readiness
// change, and reports the fail-safe flags once the page goes away.
export function useEvictionSafety({ label, contributions, ready }: EvictionSafetyOptions): void {
  const signature = contributionSignature(contributions);
  const latestContributions = useRef(contributions);
  latestContributions.current = contributions;
  const run = useRef(0);

  useEffect(() => {
    const registry = registryFor(label);
    const reporter = reporterFor(label);
    for (const [name, flags] of Object.entries(latestContributions.current)) registry.setContribution(name, flags);
    if (ready) registry.markInitialized();
    const thisRun = ++run.current;
    void reporter.initialize().then(() => {
      if (thisRun === run.current) return reporter.report(registry.snapshot());
      return false;
    });
  }, [label, signature, ready]);

  useEffect(
    () => () => {
      run.current += 1;
      const registry = registryFor(label);
      registry.reset();
      void reporterFor(label).report(registry.snapshot());
    },
    [label],
  );
}
