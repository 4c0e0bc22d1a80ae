import { invokePlugin } from './invoke';

// The application's identity as the framework reports it.

export function getVersion(): Promise<string> {
  return invokePlugin<string>('app', 'version');
}

export function getName(): Promise<string> {
  return invokePlugin<string>('app', 'name');
}

export function getIdentifier(): Promise<string> {
  return invokePlugin<string>('app', 'identifier');
}
