// Element picker for the "inspect-picker" window: runs in the main frame of every document the
// window loads, lets the user point at an element and reports its page address, a selector and
// its text. The page never has the command bridge: the script reports through the picker
// channel only (submit a selection, close the window), captured before any page script runs.
(function () {
  'use strict';

  if (window.top !== window) return;
  if (window.__TAVRELO_PICKER_INJECTED__) return;
  window.__TAVRELO_PICKER_INJECTED__ = true;

  var STATUS_HOVER = 'Hover over an element and click to select';
  var STATUS_LOCKED = '\u2713 Element selected!';
  var INSERT_LABEL = 'Insert into Snippet';

  // The picker channel, probed in a fixed order: a native object the host installs, then the
  // host's picker endpoint (address and token). Captured now, before page scripts can swap it.
  var nativeBridge = window.__TAVRELO_PICKER_BRIDGE__;
  var endpoint = window.__TAVRELO_PICKER_ENDPOINT__;
  var nativeFetch = window.fetch ? window.fetch.bind(window) : null;
  // The endpoint's token is for this script alone: page scripts run later and must not find it.
  try { delete window.__TAVRELO_PICKER_ENDPOINT__; } catch (error) { window.__TAVRELO_PICKER_ENDPOINT__ = undefined; }
  // The host keeps at most this many characters of an element's text.
  var MAX_CONTENT_CHARS = 10000;

  function callChannel(action, payload) {
    if (nativeBridge && typeof nativeBridge[action] === 'function') {
      return Promise.resolve().then(function () { return nativeBridge[action](payload); });
    }
    if (endpoint && typeof endpoint.url === 'string' && nativeFetch) {
      return nativeFetch(endpoint.url + '/' + action, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', 'X-Tavrelo-Picker': String(endpoint.token || '') },
        body: JSON.stringify(payload || {})
      }).then(function (response) {
        if (!response.ok) {
          // The host answers an error as a JSON string.
          return response.text().then(function (text) {
            var message = text;
            try { message = JSON.parse(text); } catch (error) { /* plain text */ }
            throw new Error(String(message || ('HTTP ' + response.status)));
          });
        }
        return null;
      });
    }
    return Promise.reject(new Error('Picker bridge unavailable'));
  }

  function cssEscape(value) {
    if (window.CSS && typeof window.CSS.escape === 'function') return window.CSS.escape(value);
    return String(value).replace(/[^a-zA-Z0-9_\u00A0-\uFFFF-]/g, function (c) { return '\\' + c; });
  }

  function matchesExactlyOne(selector) {
    try {
      return document.querySelectorAll(selector).length === 1;
    } catch (error) {
      return false;
    }
  }

  function usableId(element) {
    var id = element.id;
    return typeof id === 'string' && id !== '' && !/^[0-9]/.test(id) ? id : null;
  }

  var UNIQUE_TAGS = ['h1', 'title', 'main', 'article', 'header', 'footer'];

  function pathSelector(element) {
    var steps = [];
    var current = element;
    while (current && current.nodeType === 1 && steps.length < 4 &&
           current !== document.body && current !== document.documentElement) {
      var id = usableId(current);
      if (id) {
        steps.unshift('#' + cssEscape(id));
        break;
      }
      var tag = current.tagName.toLowerCase();
      var index = 1;
      for (var sibling = current.previousElementSibling; sibling; sibling = sibling.previousElementSibling) {
        if (sibling.tagName === current.tagName) index++;
      }
      steps.unshift(index > 1 ? tag + ':nth-of-type(' + index + ')' : tag);
      current = current.parentElement;
    }
    return steps.join(' > ');
  }

  function generateSelector(element) {
    if (!element) return '';
    var tag = element.tagName.toLowerCase();
    if (element === document.body || element === document.documentElement) return tag;

    var id = usableId(element);
    if (id && matchesExactlyOne('#' + cssEscape(id))) return '#' + cssEscape(id);

    var testId = element.getAttribute('data-testid');
    if (testId !== null) {
      var byTestId = '[data-testid="' + cssEscape(testId) + '"]';
      if (matchesExactlyOne(byTestId)) return byTestId;
    }

    if (UNIQUE_TAGS.indexOf(tag) >= 0 && matchesExactlyOne(tag)) return tag;

    var className = element.getAttribute('class');
    if (typeof className === 'string') {
      var names = className.split(/\s+/).filter(function (name) {
        return name !== '' && name.indexOf(':') < 0 && name.indexOf('tavrelo-') !== 0;
      });
      if (names.length > 0) {
        var byClass = tag + '.' + names.slice(0, 2).map(cssEscape).join('.');
        if (matchesExactlyOne(byClass)) return byClass;
      }
    }
    return pathSelector(element);
  }

  var STYLES = [
    ':host { all: initial; }',
    '.highlight { position: absolute; pointer-events: none; border: 2px solid #2563eb;',
    '  background: rgba(37, 99, 235, 0.12); border-radius: 3px; display: none;',
    '  transition: all 60ms ease-out; box-sizing: border-box; }',
    '.highlight.locked { border-color: #16a34a; background: rgba(22, 163, 74, 0.15); }',
    '.label { position: absolute; top: -20px; left: -2px; background: #2563eb; color: #fff;',
    '  font: 600 11px/16px system-ui, sans-serif; padding: 1px 6px; border-radius: 3px 3px 0 0; }',
    '.highlight.locked .label { background: #16a34a; }',
    '.bar { position: fixed; bottom: 16px; left: 50%; transform: translateX(-50%);',
    '  min-width: 420px; max-width: 80vw; background: #111827; color: #f9fafb;',
    '  font: 13px/1.4 system-ui, sans-serif; border-radius: 10px; padding: 10px 14px;',
    '  box-shadow: 0 8px 30px rgba(0, 0, 0, 0.35); display: flex; flex-direction: column; gap: 6px; }',
    '.badge { font-weight: 700; }',
    '.selector { font-family: ui-monospace, monospace; color: #93c5fd; word-break: break-all; }',
    '.preview { color: #d1d5db; font-style: italic; word-break: break-word; }',
    '.buttons { display: flex; gap: 8px; justify-content: flex-end; }',
    'button { font: 600 12px system-ui, sans-serif; border: 0; border-radius: 6px; padding: 6px 12px;',
    '  cursor: pointer; background: #374151; color: #f9fafb; }',
    'button.primary { background: #2563eb; }',
    'button:disabled { opacity: 0.5; cursor: default; }',
    '[hidden] { display: none !important; }'
  ].join('\n');

  function element(tag, className, text) {
    var node = document.createElement(tag);
    if (className) node.className = className;
    if (text) node.textContent = text;
    return node;
  }

  function start() {
    var host = document.createElement('div');
    host.id = 'tavrelo-picker-root';
    host.setAttribute('style',
      'all: initial; position: fixed; top: 0; left: 0; width: 0; height: 0; z-index: 2147483647;');
    var root = host.attachShadow({ mode: 'open' });

    var style = element('style');
    style.textContent = STYLES;
    var highlight = element('div', 'highlight');
    var label = element('span', 'label');
    highlight.appendChild(label);

    var bar = element('div', 'bar');
    var badge = element('div', 'badge', '\uD83C\uDFAF Tavrelo');
    var status = element('div', 'status', STATUS_HOVER);
    var selectorLine = element('div', 'selector');
    var previewLine = element('div', 'preview');
    selectorLine.hidden = true;
    previewLine.hidden = true;
    var buttons = element('div', 'buttons');
    var pickAnother = element('button', 'pick-another', 'Pick Another');
    var cancel = element('button', 'cancel', 'Cancel');
    var insert = element('button', 'primary insert', INSERT_LABEL);
    pickAnother.hidden = true;
    insert.disabled = true;
    buttons.appendChild(pickAnother);
    buttons.appendChild(cancel);
    buttons.appendChild(insert);
    [badge, status, selectorLine, previewLine, buttons].forEach(function (child) { bar.appendChild(child); });
    [style, highlight, bar].forEach(function (child) { root.appendChild(child); });
    document.documentElement.appendChild(host);

    var state = { candidate: null, locked: false, selector: '', content: '' };

    function isOverlay(target) {
      return target === host || (target && typeof target.closest === 'function' && target.closest('#tavrelo-picker-root'));
    }

    function show(candidate) {
      var box = candidate.getBoundingClientRect();
      highlight.style.display = 'block';
      // The host is fixed at the viewport's corner, so viewport coordinates place the box.
      highlight.style.top = box.top + 'px';
      highlight.style.left = box.left + 'px';
      highlight.style.width = box.width + 'px';
      highlight.style.height = box.height + 'px';
      label.textContent = candidate.tagName.toLowerCase();

      state.candidate = candidate;
      state.selector = generateSelector(candidate);
      var text = typeof candidate.innerText === 'string' ? candidate.innerText : candidate.textContent;
      state.content = String(text || candidate.textContent || '').trim();
      selectorLine.textContent = state.selector;
      selectorLine.hidden = state.selector === '';
      previewLine.textContent = '"' + state.content.slice(0, 100) + '"' + (state.content.length > 100 ? '...' : '');
      previewLine.hidden = state.content === '';
    }

    function unlock() {
      state.locked = false;
      highlight.classList.remove('locked');
      insert.disabled = true;
      pickAnother.hidden = true;
      status.textContent = STATUS_HOVER;
    }

    document.addEventListener('mouseover', function (event) {
      if (state.locked || isOverlay(event.target) || !(event.target instanceof Element)) return;
      show(event.target);
    }, true);

    document.addEventListener('click', function (event) {
      if (isOverlay(event.target)) return;
      event.preventDefault();
      event.stopPropagation();
      event.stopImmediatePropagation();
      if (!state.candidate) return;
      state.locked = true;
      highlight.classList.add('locked');
      status.textContent = STATUS_LOCKED;
      insert.disabled = false;
      pickAnother.hidden = false;
    }, true);

    pickAnother.addEventListener('click', unlock);

    cancel.addEventListener('click', function () {
      callChannel('close').catch(function () { window.close(); });
    });

    insert.addEventListener('click', function () {
      if (!state.selector) return;
      insert.disabled = true;
      insert.textContent = 'Inserting...';
      var content = Array.from(state.content).slice(0, MAX_CONTENT_CHARS).join('');
      var selection = { url: window.location.href, selector: state.selector, content: content };
      // The host emits the selection and then closes this window.
      callChannel('submit', selection).catch(function (error) {
        console.error('Tavrelo picker: insert failed', error);
        insert.disabled = false;
        insert.textContent = INSERT_LABEL;
        status.textContent = 'Failed to insert: ' + (error && error.message ? error.message : String(error));
      });
    });
  }

  if (document.readyState === 'loading') {
    document.addEventListener('DOMContentLoaded', start, { once: true });
  } else {
    start();
  }
})();
