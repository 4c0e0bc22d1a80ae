import { invoke } from '../bridge';

// Tells the program whether a hidden window may be destroyed without losing anything. Parts of a
// page contribute flags under a name; a label's registry folds them into one report, and its
// reporter sends each change to the program in order.

export interface ContributionFlags {
  dirty?: boolean;
  busy?: boolean;
  pending?: boolean;
}

export interface EvictionSafetyFlags {
  initialized: boolean;
  dirty: boolean;
  busy: boolean;
  pending: boolean;
  safeToEvict: boolean;
}

export interface ReportAck {
  accepted: boolean;
  staleGeneration: boolean;
}

export const FAIL_SAFE_REPORT: Readonly<EvictionSafetyFlags> = Object.freeze({
  initialized: false,
  dirty: true,
  busy: true,
  pending: true,
  safeToEvict: false,
});

// A report is complete only once every one of its window's required parts has spoken.
export const REQUIRED_CONTRIBUTIONS: Readonly<Record<string, readonly string[]>> = {
  main: ['main-route', 'main-editor-form'],
  'ai-creator-menu': ['ai-draft', 'ai-generation', 'ai-attachments', 'ai-save'],
};

const CLEAN_MAIN_ROUTES: readonly string[] = [
  'snippets',
  'statistics',
  'clipboard',
  'references',
  'support',
  'mfa',
  'tasks',
  'pomodoro',
];

// Main pages whose state lives entirely in storage, so closing the window loses nothing.
export function isCleanMainRoute(pageId: string | null | undefined): boolean {
  return !!pageId && CLEAN_MAIN_ROUTES.includes(pageId);
}

export const MAX_GENERATION_REFRESHES = 3;

export class EvictionSafetyRegistry {
  private readonly contributions = new Map<string, ContributionFlags>();
  private initialized = false;

  constructor(private readonly required: readonly string[] = []) {}

  static forWindow(label: string): EvictionSafetyRegistry {
    return new EvictionSafetyRegistry(REQUIRED_CONTRIBUTIONS[label] ?? []);
  }

  markInitialized(): void {
    this.initialized = true;
  }

  setContribution(name: string, flags: ContributionFlags): void {
    this.contributions.set(name, flags);
  }

  clearContribution(name: string): void {
    this.contributions.delete(name);
  }

  reset(): void {
    this.contributions.clear();
    this.initialized = false;
  }

  missingRequired(): string[] {
    return this.required.filter((name) => !this.contributions.has(name));
  }

  isReady(): boolean {
    return this.initialized && this.missingRequired().length === 0;
  }

  snapshot(): EvictionSafetyFlags {
    if (this.contributions.size === 0 || this.missingRequired().length > 0) return { ...FAIL_SAFE_REPORT };
    const all = [...this.contributions.values()];
    const any = (flag: keyof ContributionFlags) => all.some((flags) => flags[flag] === true);
    const dirty = any('dirty');
    const busy = any('busy');
    const pending = any('pending');
    const initialized = this.isReady();
    return { initialized, dirty, busy, pending, safeToEvict: initialized && !dirty && !busy && !pending };
  }
}

const FLAG_KEYS: readonly (keyof EvictionSafetyFlags)[] = ['initialized', 'dirty', 'busy', 'pending', 'safeToEvict'];
const sameFlags = (a: EvictionSafetyFlags, b: EvictionSafetyFlags) => FLAG_KEYS.every((key) => a[key] === b[key]);

export class EvictionSafetyReporter {
  private generation: number | null = null;
  private revision = 0;
  private lastSent: EvictionSafetyFlags | null = null;
  private disposed = false;
  private refreshes = 0;
  private queue: Promise<unknown> = Promise.resolve();
  private pendingInit: Promise<void> | null = null;

  // One generation request at a time, shared by every caller; a failed or odd answer leaves
  // none, so the next initialisation asks again.
  initialize(): Promise<void> {
    if (this.disposed || this.generation !== null) return Promise.resolve();
    this.pendingInit ??= invoke<unknown>('eviction_safety_generation')
      .then(
        (answer) => {
          if (typeof answer === 'number') this.generation = answer;
        },
        () => undefined,
      )
      .finally(() => {
        this.pendingInit = null;
      });
    return this.pendingInit;
  }

  // Reports run one after another, so revisions reach the program in the order they were made.
  report(snapshot: EvictionSafetyFlags): Promise<boolean> {
    const sent = this.queue.then(() => this.send(snapshot));
    this.queue = sent.catch(() => undefined);
    return sent;
  }

  dispose(): void {
    this.disposed = true;
  }

  private async send(snapshot: EvictionSafetyFlags): Promise<boolean> {
    if (this.disposed || this.generation === null) return false;
    if (this.lastSent && sameFlags(this.lastSent, snapshot)) return false;
    this.revision += 1;
    let ack: ReportAck;
    try {
      ack = await invoke<ReportAck>('report_eviction_safety', {
        generation: this.generation,
        revision: this.revision,
        ...snapshot,
      });
    } catch {
      this.lastSent = null;
      return false;
    }
    if (ack?.accepted === true) {
      this.lastSent = { ...snapshot };
      return true;
    }
    this.lastSent = null;
    if (ack?.staleGeneration === true && this.refreshes < MAX_GENERATION_REFRESHES) {
      this.refreshes += 1;
      this.generation = null;
      await this.initialize();
    }
    return false;
  }
}

// One registry and one reporter per label, for the life of the page.
const registries = new Map<string, EvictionSafetyRegistry>();
const reporters = new Map<string, EvictionSafetyReporter>();

export function registryFor(label: string): EvictionSafetyRegistry {
  let registry = registries.get(label);
  if (!registry) {
    registry = EvictionSafetyRegistry.forWindow(label);
    registries.set(label, registry);
  }
  return registry;
}

export function reporterFor(label: string): EvictionSafetyReporter {
  let reporter = reporters.get(label);
  if (!reporter) {
    reporter = new EvictionSafetyReporter();
    reporters.set(label, reporter);
  }
  return reporter;
}

// For tests: a freshly loaded page.
export function resetEvictionSafetyForTests(): void {
  registries.clear();
  reporters.clear();
}
