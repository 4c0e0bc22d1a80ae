import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, relative, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import ts from 'typescript';
import { describe, expect, it } from 'vitest';

// Modules in an import circle run in an order that depends on which of them is loaded first, so
// one can read another's exports before they exist. import() edges count like static ones: a view
// that reaches back to the lazy view table ties the entry and that view's chunk together.

const SRC = resolve(dirname(fileURLToPath(import.meta.url)), '..');
const MODULE_EXTENSIONS = ['.ts', '.tsx'];
const RESOLVE_SUFFIXES = ['', '.ts', '.tsx', '/index.ts', '/index.tsx'];

type Graph = Map<string, string[]>;

const isTestFile = (file: string) =>
  /\.test\.tsx?$/.test(file) || relative(SRC, file).split(/[\\/]/)[0] === 'test';

function sourceFiles(dir: string): string[] {
  return readdirSync(dir).flatMap((name) => {
    const path = join(dir, name);
    if (statSync(path).isDirectory()) return sourceFiles(path);
    return MODULE_EXTENSIONS.some((ext) => name.endsWith(ext)) && !name.endsWith('.d.ts') ? [path] : [];
  });
}

// Static imports, re-exports and import() calls; type-only ones too, as they still tie the
// modules' layout together.
function specifiers(file: string): string[] {
  const source = ts.createSourceFile(file, readFileSync(file, 'utf8'), ts.ScriptTarget.Latest, true);
  const found: string[] = [];
  const visit = (node: ts.Node) => {
    if (
      (ts.isImportDeclaration(node) || ts.isExportDeclaration(node)) &&
      node.moduleSpecifier &&
      ts.isStringLiteral(node.moduleSpecifier)
    ) {
      found.push(node.moduleSpecifier.text);
    } else if (
      ts.isCallExpression(node) &&
      node.expression.kind === ts.SyntaxKind.ImportKeyword &&
      node.arguments[0] &&
      ts.isStringLiteralLike(node.arguments[0])
    ) {
      found.push(node.arguments[0].text);
    }
    ts.forEachChild(node, visit);
  };
  visit(source);
  return found;
}

// The module a relative specifier names: null for packages and non-script assets, undefined when
// no file matches.
function resolveSpecifier(from: string, specifier: string): string | null | undefined {
  if (!specifier.startsWith('./') && !specifier.startsWith('../')) return null;
  const base = resolve(dirname(from), specifier);
  const extension = /\.[a-z0-9]+$/i.exec(specifier)?.[0];
  if (extension && !MODULE_EXTENSIONS.includes(extension)) return null;
  return RESOLVE_SUFFIXES.map((suffix) => base + suffix).find(
    (path) => existsSync(path) && statSync(path).isFile(),
  );
}

function buildGraph(): { graph: Graph; unresolved: string[] } {
  const files = sourceFiles(SRC).filter((file) => !isTestFile(file));
  const graph: Graph = new Map();
  const unresolved: string[] = [];
  for (const file of files) {
    const targets = new Set<string>();
    for (const specifier of specifiers(file)) {
      const target = resolveSpecifier(file, specifier);
      if (target === undefined) unresolved.push(`${relative(SRC, file)}: ${specifier}`);
      else if (target !== null && !isTestFile(target)) targets.add(target);
    }
    graph.set(file, [...targets]);
  }
  return { graph, unresolved };
}

// Strongly connected components (Tarjan); every component of more than one module, or a module
// importing itself, holds a circle.
function tangledComponents(graph: Graph): string[][] {
  const index = new Map<string, number>();
  const low = new Map<string, number>();
  const stack: string[] = [];
  const onStack = new Set<string>();
  const components: string[][] = [];
  let counter = 0;

  const connect = (node: string) => {
    index.set(node, counter);
    low.set(node, counter);
    counter += 1;
    stack.push(node);
    onStack.add(node);
    for (const next of graph.get(node) ?? []) {
      if (!index.has(next)) {
        connect(next);
        low.set(node, Math.min(low.get(node)!, low.get(next)!));
      } else if (onStack.has(next)) {
        low.set(node, Math.min(low.get(node)!, index.get(next)!));
      }
    }
    if (low.get(node) === index.get(node)) {
      const component: string[] = [];
      let member: string;
      do {
        member = stack.pop()!;
        onStack.delete(member);
        component.push(member);
      } while (member !== node);
      if (component.length > 1 || (graph.get(node) ?? []).includes(node)) components.push(component);
    }
  };

  for (const node of graph.keys()) if (!index.has(node)) connect(node);
  return components;
}

// One concrete circle through the component's first module (shortest way back to it).
function circleThrough(graph: Graph, component: string[]): string[] {
  const members = new Set(component);
  const start = [...component].sort()[0]!;
  const cameFrom = new Map<string, string>();
  const queue = [start];
  while (queue.length > 0) {
    const node = queue.shift()!;
    for (const next of graph.get(node) ?? []) {
      if (!members.has(next)) continue;
      if (next === start) {
        const path = [node];
        while (path[0] !== start) path.unshift(cameFrom.get(path[0]!)!);
        return [...path, start];
      }
      if (!cameFrom.has(next)) {
        cameFrom.set(next, node);
        queue.push(next);
      }
    }
  }
  return [start];
}

function describeCircles(graph: Graph): string[] {
  return tangledComponents(graph).map((component) => {
    const circle = circleThrough(graph, component).map((file) => relative(SRC, file));
    return `${component.length} modules, e.g. ${circle.join(' -> ')}`;
  });
}

describe('circle finder', () => {
  it.each([
    ['a chain', { a: ['b'], b: ['c'], c: [] }, []],
    ['a diamond', { a: ['b', 'c'], b: ['d'], c: ['d'], d: [] }, []],
    ['a self import', { a: ['a'] }, ['1 modules, e.g. a -> a']],
    ['a circle of three', { a: ['b'], b: ['c'], c: ['a'], d: ['a'] }, ['3 modules, e.g. a -> b -> c -> a']],
    ['two circles', { a: ['b'], b: ['a'], c: ['d'], d: ['c', 'a'] }, ['2 modules, e.g. a -> b -> a', '2 modules, e.g. c -> d -> c']],
  ])('in %s', (_name, edges: Record<string, string[]>, expected) => {
    const graph: Graph = new Map(
      Object.entries(edges).map(([from, to]) => [join(SRC, from), to.map((name) => join(SRC, name))]),
    );
    expect(describeCircles(graph).sort()).toEqual(expected);
  });
});

describe('import graph of the page sources', () => {
  const { graph, unresolved } = buildGraph();

  it('resolves every relative import', () => {
    expect(unresolved).toEqual([]);
  });

  it('sees the lazy view table reach the main window frame', () => {
    const table = join(SRC, 'app/viewModules.ts');
    expect(graph.get(table)?.map((file) => relative(SRC, file))).toContain('views/frame/App.tsx');
  });

  it('has no import circles', () => {
    expect(describeCircles(graph)).toEqual([]);
  });
});
