function h = tavo_plot(record, varargin)
% tavo_plot  Plot the signals of a record, with its annotations.
%
%   H = tavo_plot(RECORD)
%   H = tavo_plot(RECORD, 'Annotator', ANNOTATOR, 'From', FROM, 'To', TO, ...
%                 'Signals', LIST)
%
%   Plots the signals of the record RECORD in physical units against time
%   in seconds into the current figure (which is cleared), one axis per
%   signal, labelled with the signal's description and units. With
%   'Annotator', the annotations of that annotator in the interval are
%   drawn above the first axis as their mnemonics at their times.
%   'From', 'To' and 'Signals' choose the interval and the signals as for
%   tavo_rdsamp (default: the whole record, every signal).
%
%   H is a struct of graphics handles: figure, axes (one per signal),
%   lines (one per signal) and labels (one text per annotation).
%
%   Without a display, draw into an invisible figure and print it:
%     figure('visible', 'off');
%     tavo_plot('100', 'Annotator', 'atr', 'To', 10);
%     print('-dpng', '100.png');
%
%   Library state left: as after tavo_rdsamp (the record's signals open)
%   and, with 'Annotator', tavo_rdann (no annotator open).
%
%   See also tavo_rdsamp, tavo_rdann.

caller = 'tavo_plot';
if nargin < 1
  error('%s: RECORD is required', caller);
end
tavo_check_string(caller, 'RECORD', record);
opts = tavo_options(caller, struct('annotator', '', 'from', 0, 'to', [], 'signals', []), ...
                     varargin);
if ~ischar(opts.annotator) || size(opts.annotator, 1) > 1
  error('%s: ANNOTATOR must be a string', caller);
end
[x, ~, t, info] = tavo_rdsamp(record, 'From', opts.from, 'To', opts.to, ...
                              'Signals', opts.signals);
nsig = size(x, 2);
if nsig == 0
  error('%s: record %s has no signals to plot', caller, record);
end

fig = gcf();
clf(fig);
axes_ = zeros(nsig, 1);
lines = zeros(nsig, 1);
for k = 1:nsig
  axes_(k) = subplot(nsig, 1, k, 'Parent', fig);
  lines(k) = plot(axes_(k), t, x(:, k));
  s = info.siginfo(k);
  units = s.units;
  if isempty(units)
    units = 'mV';  % what a header without units means
  end
  ylabel(axes_(k), sprintf('%s (%s)', s.desc, units));
  if numel(t) > 1
    xlim(axes_(k), [t(1) t(end)]);
  end
end
xlabel(axes_(end), 'time (s)');
title(axes_(1), record);

labels = zeros(0, 1);
if ~isempty(opts.annotator)
  ann = tavo_rdann(record, opts.annotator, 'From', sprintf('s%d', info.from), ...
                    'To', sprintf('s%d', info.to));
  if ~isempty(ann.sample)
    % The labels sit in a band above the first signal.
    [low, high] = tavo_range(x(:, 1));
    span = max(high - low, 1);
    ylim(axes_(1), [low - 0.05 * span, high + 0.3 * span]);
    labels = text(ann.time, repmat(high + 0.15 * span, size(ann.time)), ann.type, ...
                   'Parent', axes_(1), 'HorizontalAlignment', 'center');
    labels = labels(:);
  end
end
h = struct('figure', fig, 'axes', axes_, 'lines', lines, 'labels', labels);
end

%!test
%! % One line per signal with the record's samples, axis labels, and one
%! % label per annotation in the interval, at its time.
%! here = pwd(); wfdb = getenv('WFDB');
%! dir = tempname(); mkdir(dir); cd(dir); setenv('WFDB', '.');
%! warning('off', 'Octave:gnuplot-graphics', 'local');
%! fig = figure('visible', 'off');
%! unwind_protect
%!   t = (0:999)' / 100;
%!   tavo_wrsamp('plotted', [sin(t), 2 * cos(t)], 100, 'Units', {'mV', ''}, ...
%!                'Descriptions', {'ECG', ''});
%!   tavo_wrann('plotted', 'atr', struct('sample', [50; 150; 420; 900], ...
%!                                         'type', {{'N'; 'V'; 'N'; 'A'}}));
%!   h = tavo_plot('plotted', 'Annotator', 'atr', 'From', 1, 'To', 5);
%!   assert(h.figure, fig);
%!   assert(sort(get(fig, 'children')), sort(h.axes));
%!   for k = 1:2
%!     kinds = get(get(h.axes(k), 'children'), 'type');
%!     assert(sum(strcmp(kinds, 'line')), 1);
%!     assert(sum(strcmp(kinds, 'text')), 2 * (k == 1));
%!   end
%!   assert(get(h.lines(1), 'xdata')(:), (100:499)' / 100, 1e-12);
%!   assert(get(h.lines(2), 'ydata')(:), 2 * cos((100:499)' / 100), 1e-3);
%!   % Samples 150 and 420 are in [100, 500); 50 and 900 are not.
%!   assert(get(h.labels, 'string'), {'V'; 'N'});
%!   assert(cellfun(@(p) p(1), get(h.labels, 'position')), [1.5; 4.2], 1e-12);
%!   assert(get(h.labels, 'parent'), {h.axes(1); h.axes(1)});
%!   assert(get(get(h.axes(1), 'ylabel'), 'string'), 'ECG (mV)');
%!   assert(get(get(h.axes(2), 'ylabel'), 'string'), 'record plotted, signal 1 (mV)');
%!   assert(get(get(h.axes(2), 'xlabel'), 'string'), 'time (s)');
%!   assert(get(get(h.axes(1), 'title'), 'string'), 'plotted');
%!   % Without an annotator, no labels.
%!   h = tavo_plot('plotted', 'Signals', 2);
%!   assert([numel(h.axes) numel(h.lines) numel(h.labels)], [1 1 0]);
%! unwind_protect_cleanup
%!   close(fig);
%!   cd(here);
%!   setenv('WFDB', wfdb);
%!   confirm_recursive_rmdir(false, 'local');
%!   rmdir(dir, 's');
%! end_unwind_protect

%!error <RECORD is required> tavo_plot()
%!error <ANNOTATOR must be a string> tavo_plot('plotted', 'Annotator', 5)
