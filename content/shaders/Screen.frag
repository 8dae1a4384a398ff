#version 300 es
precision mediump float;

// The screen's glow; the task station fades it while a victim works there.
uniform vec4 Color_F689E8B9;

out vec4 fragColor;

void main() { fragColor = Color_F689E8B9; }
