// The settings tab's password generator options and the preferences that hold them.

export interface GeneratorOptions {
  length: number;
  uppercase: boolean;
  lowercase: boolean;
  numbers: boolean;
  symbols: boolean;
}

export type GeneratorSwitch = Exclude<keyof GeneratorOptions, 'length'>;

export const DEFAULT_GENERATOR: GeneratorOptions = {
  length: 16,
  uppercase: true,
  lowercase: true,
  numbers: true,
  symbols: true,
};

export const MIN_LENGTH = 8;
export const MAX_LENGTH = 64;

export const SWITCH_PREFERENCES: Record<GeneratorSwitch, string> = {
  uppercase: 'password_gen_use_upper',
  lowercase: 'password_gen_use_lower',
  numbers: 'password_gen_use_numbers',
  symbols: 'password_gen_use_symbols',
};
export const LENGTH_PREFERENCE = 'password_gen_length';
export const REQUIRE_PIN_PREFERENCE = 'vault_magic_menu_require_pin';

// A stored length counts when its leading digits form a number in range; otherwise the start value.
export function storedLength(value: string | null | undefined, fallback: number): number {
  const digits = /^\d+/.exec(value ?? '');
  const length = digits ? Number(digits[0]) : NaN;
  return length >= MIN_LENGTH && length <= MAX_LENGTH ? length : fallback;
}

// A switch is on unless its stored value is exactly "false"; a missing value keeps the start value.
export function storedSwitch(value: string | null | undefined, fallback: boolean): boolean {
  if (value === null || value === undefined) return fallback;
  return value !== 'false';
}

export function generatorRequest(options: GeneratorOptions) {
  return { mode: 'random', words: null, separator: null, ...options };
}

export const QUICK_GENERATOR_REQUEST = generatorRequest(DEFAULT_GENERATOR);
