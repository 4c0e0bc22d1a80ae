// Runs inside the music player's sandboxed frame (scripts only, an opaque origin, no command
// bridge): loads YouTube's player script and drives one player for the page that framed it,
// by messages. It answers only its parent and takes orders only from it.
(function () {
  'use strict';
  var player = null;
  var ready = false;
  var pending = [];
  var poll = null;

  function tell(message) {
    message.source = 'tavrelo-youtube-host';
    window.parent.postMessage(message, '*');
  }

  function number(value, fallback) {
    return typeof value === 'number' && isFinite(value) ? value : fallback;
  }

  function reportTime() {
    if (!player || !ready) return;
    tell({ type: 'time', currentTime: number(player.getCurrentTime(), 0), duration: number(player.getDuration(), 0) });
  }

  function destroy() {
    if (poll) clearInterval(poll);
    poll = null;
    if (player && typeof player.destroy === 'function') player.destroy();
    player = null;
    ready = false;
    var holder = document.getElementById('player');
    if (holder) holder.remove();
  }

  function create(order) {
    destroy();
    var holder = document.createElement('div');
    holder.id = 'player';
    document.body.appendChild(holder);
    var videoId = String(order.videoId || '');
    if (!/^[A-Za-z0-9_-]{11}$/.test(videoId)) return tell({ type: 'failed', message: 'Invalid YouTube video ID' });
    try {
      player = new window.YT.Player('player', {
        width: 200,
        height: 200,
        videoId: videoId,
        playerVars: {
          autoplay: 0,
          controls: 0,
          disablekb: 1,
          fs: 0,
          modestbranding: 1,
          playsinline: 1,
          rel: 0,
          loop: order.loop ? 1 : 0,
          playlist: order.loop ? videoId : undefined,
        },
        events: {
          onReady: function () {
            ready = true;
            player.setVolume(Math.round(number(order.volume, 1) * 100));
            player.setPlaybackRate(number(order.rate, 1));
            tell({ type: 'ready', duration: number(player.getDuration(), 0) });
            poll = setInterval(reportTime, 500);
          },
          onStateChange: function (event) {
            var names = { '-1': 'unstarted', 0: 'ended', 1: 'playing', 2: 'paused', 3: 'buffering', 5: 'cued' };
            tell({ type: 'state', state: names[event.data] || 'unknown' });
          },
          onError: function (event) {
            tell({ type: 'error', code: number(event.data, 0) });
          },
        },
      });
    } catch (error) {
      tell({ type: 'failed', message: String(error && error.message ? error.message : error) });
    }
  }

  function obey(order) {
    if (order.type === 'load') return create(order);
    if (!player || !ready) return;
    if (order.type === 'play') player.playVideo();
    else if (order.type === 'pause') player.pauseVideo();
    else if (order.type === 'stop') destroy();
    else if (order.type === 'seek') player.seekTo(number(order.seconds, 0), true);
    else if (order.type === 'volume') player.setVolume(Math.round(number(order.value, 1) * 100));
    else if (order.type === 'rate') player.setPlaybackRate(number(order.value, 1));
    if (order.type === 'seek') reportTime();
  }

  window.addEventListener('message', function (event) {
    if (event.source !== window.parent || !event.data || typeof event.data.type !== 'string') return;
    if (window.YT && window.YT.Player) obey(event.data);
    else pending.push(event.data);
  });

  window.onYouTubeIframeAPIReady = function () {
    var queued = pending;
    pending = [];
    queued.forEach(obey);
  };
  var script = document.createElement('script');
  script.src = 'https://www.youtube.com/iframe_api';
  script.onerror = function () {
    tell({ type: 'failed', message: 'YouTube player script failed to load' });
  };
  document.head.appendChild(script);
  tell({ type: 'host-ready' });
})();
